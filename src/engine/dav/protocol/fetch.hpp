#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>

#include "engine/dav/protocol/listing.hpp"

/// Downloading the bodies of listed resources.
namespace velmor::dav {

struct FetchedResource {
  /// Empty when none came with the body.
  std::string etag;
  std::string data;
};

/// By the `url` of their entry.
using FetchedResources = std::map<std::string, FetchedResource>;

/// Asks in batches of 40. An entry that did not come back with a body of that kind is simply absent.
Result<FetchedResources> dav_multiget(DavClient& client, const net::Url& collection,
                                      std::span<const ListingEntry> entries, DavKind kind);

/// A plain GET, for the servers that leave cards out of a multiget. None on any failure.
std::optional<FetchedResource> fetch_single_card(DavClient& client, const ListingEntry& entry);

}  // namespace velmor::dav
