#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/dav/protocol/client.hpp"
#include "engine/dav/protocol/dialect.hpp"

namespace velmor::dav {

/// One event or card that a collection announces.
struct ListingEntry {
  std::string url;
  /// As the server wrote it, which is how it is asked for.
  std::string href;
  /// Empty when the server gave none.
  std::string etag;
  /// The `decoded_path` of its URL.
  std::string path;
};

struct Listing {
  std::vector<ListingEntry> entries;
  /// Members that are neither entries nor collections.
  std::size_t ignored_members = 0;
};

/// Asks a collection for all its members, with their ETags.
Result<DavXmlElement> dav_list_members(DavClient& client, const net::Url& collection, DavKind kind);

/// Reads the answer to that request or to a calendar query on `listed`. One href off the origin fails the whole
/// listing.
Result<Listing> parse_listing_entries(const DavClient& client, const DavXmlElement& answer, const net::Url& listed,
                                      DavKind kind);

}  // namespace velmor::dav
