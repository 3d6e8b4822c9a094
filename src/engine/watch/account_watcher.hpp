#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "base/task_pool.hpp"
#include "base/time.hpp"
#include "engine/accounts/logins.hpp"
#include "engine/imap/connect.hpp"
#include "engine/watch/watch_status.hpp"

namespace velmor {

/// What a watcher knows of a change of the inbox.
enum class MailNews {
  /// The server spoke of it: the inbox may differ from what the windows show, or it may be the echo of their own marks.
  Heard,
  /// Nothing watched for a while, after a lost connection or a sleep: anything may have changed, folders included.
  Missed,
};

/// Told, on the watcher's thread, the id of an account whose inbox has changed. It must return at once.
using MailChangedCallback = std::function<void(const std::string& account_id, MailNews news)>;

/// What all watchers share.
struct WatchSetup {
  net::TlsConfig tls;
  MailChangedCallback mail_changed;
  Clocks clocks{};
  /// Waits between two polls or two connections. False when the stop came first.
  std::function<bool(std::chrono::seconds, const std::stop_token&)> wait = sleep_for;
  /// Servers may end an IDLE after 30 minutes (RFC 2177).
  std::chrono::milliseconds idle_limit = std::chrono::minutes(24);
  ImapLimits connection_limits{};
};

/// Whether the first connection reports a change, as every reconnection after a failure does.
enum class FirstConnection {
  Quiet,
  /// After the computer has slept: mail may have come that no watcher saw.
  ReportsChange,
};

/// Watches one inbox, on a thread and a connection of its own, and reconnects after every failure. In manual mode it
/// only has a status. Destruction interrupts whatever it waits for, and drops the connection without LOGOUT.
class AccountWatcher {
 public:
  /// `setup` outlives the watcher.
  AccountWatcher(Login login, WatchMode mode, const WatchSetup& setup,
                 FirstConnection first_connection = FirstConnection::Quiet);

  [[nodiscard]] WatchStatus status() const;

 private:
  void watch_account(const std::stop_token& stop);
  // These three end only with a failure, or with the stop.
  Result<> watch_connection(const std::stop_token& stop);
  Result<> idle_loop(ImapSession& session);
  /// The connection works: the next outage starts its delays afresh.
  void connection_held() { watch_failures_ = 0; }
  Result<> poll_loop(ImapSession& session, std::chrono::seconds interval, const std::stop_token& stop);

  void report_change(MailNews news);
  void report_watching(WatchMethod method, std::optional<std::int64_t> interval_seconds, bool idle_supported);
  void report_failure(const EngineError& error);

  const Login login_;
  const WatchMode mode_;
  const WatchSetup& setup_;
  /// Since the last connection that held: a server that fails again and again is left alone for longer, but an outage
  /// after hours of good service is retried soon.
  std::size_t watch_failures_ = 0;
  /// Whether the next connection must report a change, whatever the news.
  bool catching_up_;
  mutable std::mutex status_lock_;
  WatchStatus status_;
  std::jthread thread_;
};

}  // namespace velmor
