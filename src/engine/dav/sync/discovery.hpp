#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/dav/protocol/client.hpp"
#include "engine/dav/protocol/dialect.hpp"

namespace velmor::dav {

struct DiscoveredCollection {
  std::string name;
  /// After the names of the address books that enclose it.
  std::string full_name;
  net::Url url;
  std::optional<net::Url> parent_url;
  bool no_write_right = true;
  /// A share mounted among the user's calendars.
  bool shared = false;
  /// Its ctag, which changes whenever a member does. None when the server gives none.
  std::optional<std::string> change_tag{};
};

struct Discovery {
  /// Calendars by name, the shared ones last; address books level by level.
  std::vector<DiscoveredCollection> collections;
  /// What was left aside, and why.
  std::vector<std::string> ignored;
};

/// Finds the user's home sets from the base URL, and the collections of that kind in them. Address books are searched
/// for nested ones, within bounds that a runaway tree of shares cannot pass.
Result<Discovery> discover_collections(DavClient& client, DavKind kind);

}  // namespace velmor::dav
