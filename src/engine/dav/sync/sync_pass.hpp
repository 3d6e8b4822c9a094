#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/dav/cache/records.hpp"
#include "engine/dav/calendar/zones.hpp"
#include "engine/dav/protocol/client.hpp"
#include "engine/dav/sync/discovery.hpp"

/// A pass brings the cached calendars, or the cached address books, up to date: it fetches only what is new or changed,
/// and removes what is gone. It works in memory: its caller holds the account's DAV lock, loads and saves.
///
/// A collection that fails is noted, and the pass goes on. When the pass itself fails, what it changed stays changed,
/// and the list of collections stays as it was.
namespace velmor::dav {

struct SyncPass {
  DavClient& client;
  std::string_view account_id;
  DavCache& cache;
  /// Receives one text for each collection that failed.
  std::vector<std::string>& errors;

  /// Discovers the collections, and replaces the cache's ignored texts of that kind.
  Result<std::vector<DiscoveredCollection>> discover(DavKind kind);

  [[nodiscard]] std::string collection_id(const net::Url& url) const;

  /// Notes the failure of a collection and gives its message. Refused credentials end the pass instead.
  Result<std::string> note_failure(std::string_view collection_name, const EngineError& error);

  /// Notes what a collection that was otherwise brought up to date left out.
  void note_shortfall(std::string_view collection_name, std::string_view message);
};

/// A calendar whose change tag moved, or that has none, has all its members listed; otherwise only its window is
/// asked for, and events outside the window are neither asked for nor removed.
Result<> sync_calendars(SyncPass pass, const Window& window, const Zone& system_zone);

Result<> sync_address_books(SyncPass pass);

}  // namespace velmor::dav
