/*
 * Every start and stop goes through one restart, which drops the whole set of watchers and builds
 * a new one from the current accounts and logins. One lock spans the whole restart; the other is
 * held only while the map is touched.
 */
#include "engine/watch/mail_watch.hpp"

namespace velmor {

Result<> MailWatch::configure(WatchMode mode) {
  watch_mode_ = mode;
  return restart_watch();
}

Result<> MailWatch::restart_watch() { return restart(FirstConnection::Quiet); }

Result<> MailWatch::restart_after_sleep() { return restart(FirstConnection::ReportsChange); }

Result<> MailWatch::restart(FirstConnection first_connection) {
  const std::scoped_lock restarting(restart_lock_);
  // The old watchers die here outside `watchers_lock_`: joining their threads may take a while,
  // and `statuses` must not wait for it.
  take_watchers().clear();

  const WatchMode mode = watch_mode_;
  // A failure here leaves no watcher running, since the old ones are gone.
  VELMOR_TRY(const auto accounts, accounts_.accounts_snapshot());
  for (const AccountConfig& account : accounts) {
    auto login = logins_.current_login(account.id);
    if (!login) continue;
    const std::scoped_lock lock(watchers_lock_);
    watchers_.try_emplace(account.id, *std::move(login), mode, setup_, first_connection);
  }
  return {};
}

std::vector<WatchStatus> MailWatch::statuses() const {
  const std::scoped_lock lock(watchers_lock_);
  std::vector<WatchStatus> statuses;
  statuses.reserve(watchers_.size());
  for (const auto& [account_id, watcher] : watchers_) statuses.push_back(watcher.status());
  return statuses;
}

MailWatch::Watchers MailWatch::take_watchers() {
  const std::scoped_lock lock(watchers_lock_);
  return std::exchange(watchers_, {});
}

}  // namespace velmor
