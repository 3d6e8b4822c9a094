#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/dav/cache/records.hpp"
#include "engine/dav/protocol/client.hpp"
#include "engine/dav/protocol/dialect.hpp"

namespace velmor::dav {

/// The URL of the calendar or address book of that id, provided that it may be written.
Result<std::string> writable_collection_url(const DavCache& cache, DavKind kind, std::string_view collection_id);

/// The UID of a new event or contact, which also names its resource.
std::string new_resource_uid();

/// Writes to one collection: to the server first, and to the cache in memory only once the server has accepted.
class CollectionEditor {
 public:
  CollectionEditor(DavClient& client, DavCache& cache, DavKind kind, std::string collection_url);

  /// The cached resource, provided that it is still the version that the interface showed. Otherwise `dav_conflict`,
  /// or `uncached` when the cache does not hold it.
  [[nodiscard]] Result<CachedResource> shown_version(std::string_view resource_id,
                                                     const std::optional<std::string>& etag,
                                                     const EngineError& uncached) const;

  Result<> create(std::string_view uid, std::string body);
  Result<> replace(const CachedResource& shown, std::string body);
  Result<> remove(const CachedResource& shown);

 private:
  Result<> put(std::string url, std::string body, const std::optional<std::string>& etag);

  DavClient& client_;
  ResourceMap& resources_;
  DavKind kind_;
  std::string collection_url_;
};

}  // namespace velmor::dav
