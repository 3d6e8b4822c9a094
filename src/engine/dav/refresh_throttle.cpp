/*
 * Keeps for each account the instant of its last permitted refresh, and refuses another until the
 * interval has passed; a refusal leaves that instant as it was.
 */
#include "engine/dav/refresh_throttle.hpp"

namespace velmor::dav {

bool RefreshThrottle::try_start(std::string_view account_id, SteadyInstant now) {
  const std::scoped_lock held(lock_);
  const auto last = started_.find(account_id);
  if (last != started_.end() && now - last->second < kInterval) return false;
  started_[std::string(account_id)] = now;
  return true;
}

void RefreshThrottle::forget(std::string_view account_id) {
  const std::scoped_lock held(lock_);
  started_.erase(std::string(account_id));
}

}  // namespace velmor::dav
