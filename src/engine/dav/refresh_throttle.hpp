#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "base/time.hpp"

namespace velmor::dav {

/// Every compose window asks for fresh contacts: this lets one request in a quarter of an hour reach each account's
/// server. In memory only, behind its own lock.
class RefreshThrottle {
 public:
  /// True when a refresh may start, which is then counted from `now`.
  bool try_start(std::string_view account_id, SteadyInstant now);
  /// After a failure, so that the next request tries again.
  void forget(std::string_view account_id);

 private:
  static constexpr std::chrono::seconds kInterval{900};

  std::mutex lock_;
  std::map<std::string, SteadyInstant, std::less<>> started_;
};

}  // namespace velmor::dav
