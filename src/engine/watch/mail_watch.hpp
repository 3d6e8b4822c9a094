#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "engine/accounts/account_store.hpp"
#include "engine/accounts/logins.hpp"
#include "engine/watch/account_watcher.hpp"
#include "engine/watch/watch_status.hpp"

namespace velmor {

/// The watchers of all accounts. None runs before the first restart.
class MailWatch {
 public:
  MailWatch(const AccountStore& accounts, Logins& logins, WatchSetup setup)
      : accounts_(accounts), logins_(logins), setup_(std::move(setup)) {}

  /// Keeps the mode, in memory only, and restarts.
  Result<> configure(WatchMode mode);

  /// Stops every watcher, then starts one for each account whose password can be read. It may wait for the secret
  /// store: never call it from the windows' thread.
  Result<> restart_watch();
  /// The same after the computer has slept. Each watcher reports a change once it is connected, since mail may have
  /// come while nothing watched.
  Result<> restart_after_sleep();

  /// By account id. Never waits for a restart.
  [[nodiscard]] std::vector<WatchStatus> statuses() const;

 private:
  using Watchers = std::map<std::string, AccountWatcher>;

  Result<> restart(FirstConnection first_connection);
  Watchers take_watchers();

  const AccountStore& accounts_;
  Logins& logins_;
  const WatchSetup setup_;
  std::atomic<WatchMode> watch_mode_ = WatchMode::Auto;
  /// Held for a whole restart, so that the last one asked for sees the last change.
  std::mutex restart_lock_;
  mutable std::mutex watchers_lock_;
  Watchers watchers_;
};

}  // namespace velmor
