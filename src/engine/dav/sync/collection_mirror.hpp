#pragma once

#include <functional>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/dav/cache/records.hpp"
#include "engine/dav/protocol/fetch.hpp"

namespace velmor::dav {

/// The `decoded_path` of its URL; empty when that does not parse.
std::string resource_path(const CachedResource& resource);

/// The cached resources of one collection, and the steps that bring them in line with its listing.
class CollectionMirror {
 public:
  CollectionMirror(ResourceMap& resources, std::string collection_url)
      : resources_(resources), collection_url_(std::move(collection_url)) {}

  [[nodiscard]] bool empty() const { return resources_of(resources_, collection_url_).empty(); }

  /// Those that are new or changed, and those without an ETag to tell.
  [[nodiscard]] std::vector<ListingEntry> entries_to_fetch(std::span<const ListingEntry> listed) const;

  void store(std::span<const ListingEntry> entries, FetchedResources fetched);

  /// The decoded paths of the resources that are not listed and that `matter`.
  [[nodiscard]] std::unordered_set<std::string> unlisted(
      std::span<const ListingEntry> listed, const std::function<bool(const CachedResource&)>& matter) const;

  /// Removes each resource that is not listed, provided that the listing `covers` it or spells its URL otherwise.
  void remove_unlisted(std::span<const ListingEntry> listed, const std::function<bool(const CachedResource&)>& covers);

 private:
  [[nodiscard]] bool resource_needs_download(const ListingEntry& entry) const;

  ResourceMap& resources_;
  std::string collection_url_;
};

/// Replaces the list of collections, and drops the resources of those that vanished.
template <typename Collection>
void replace_collections(std::vector<Collection>& collections, ResourceMap& resources, std::vector<Collection> found) {
  collections = std::move(found);
  const auto present = index_by_url(collections);
  std::erase_if(resources, [&](const auto& entry) { return !present.contains(entry.second.collection_url); });
}

}  // namespace velmor::dav
