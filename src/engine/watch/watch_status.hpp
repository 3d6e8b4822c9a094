#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.hpp"

namespace velmor {

enum class WatchMode {
  /// IDLE where the server offers it, else as `Every5`.
  Auto,
  Every5,
  Every15,
  Manual,
};

constexpr auto json_names(WatchMode) { return json::names("auto", "every5", "every15", "manual"); }
inline json::Status read_json(json::Value value, WatchMode& mode) { return json::read_name_or_key(value, mode); }

enum class WatchMethod { Connecting, Manual, Idle, Poll, Error };

constexpr auto json_names(WatchMethod) { return json::names("connecting", "manual", "idle", "poll", "error"); }

struct WatchStatus {
  std::string account_id;
  WatchMethod method = WatchMethod::Connecting;
  std::optional<std::int64_t> interval_seconds;
  /// None until a server has said.
  std::optional<bool> idle_supported;
  /// Until a later connection succeeds.
  std::optional<std::string> last_error;
  /// When a change was last reported, in RFC 3339.
  std::optional<std::string> last_change;

  static void fields(auto& self, auto&& field) {
    field("accountId", self.account_id);
    field("method", self.method);
    field("intervalSeconds", self.interval_seconds);
    field("idleSupported", self.idle_supported);
    field("lastError", self.last_error);
    field("lastChange", self.last_change);
  }
};

}  // namespace velmor
