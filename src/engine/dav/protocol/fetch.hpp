#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

/// An entry that could not be fetched even alone: its answer was over 32 MiB, or too slow.
struct SetAside {
  ListingEntry entry;
  EngineError error;
};

struct Multiget {
  FetchedResources fetched;
  std::vector<SetAside> set_aside;
};

/// Asks in batches of 40, and asks again in halves for a batch whose answer is too large or too slow, so that a large
/// resource costs only itself. An entry that did not come back with a body of that kind is simply absent.
Result<Multiget> dav_multiget(DavClient& client, const net::Url& collection, std::span<const ListingEntry> entries,
                              DavKind kind);

/// A plain GET, for the servers that leave cards out of a multiget. None on any failure.
std::optional<FetchedResource> fetch_single_card(DavClient& client, const ListingEntry& entry);

}  // namespace velmor::dav
