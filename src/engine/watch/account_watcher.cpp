/*
 * Watches one account's INBOX from a thread of its own and reports changes through
 * `setup_.mail_changed`. watch_account connects again after each failure with growing delays, and
 * watch_connection chooses between IDLE and polling for the life of one connection. The status is
 * written by that thread and read by others, so both sides take `status_lock_`. In manual mode no
 * thread is started and the status stays as the constructor set it.
 */
#include "engine/watch/account_watcher.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/imap/step.hpp"

namespace velmor {
namespace {

using namespace std::chrono_literals;

constexpr auto kQuickCommandLimit = 30s;
constexpr auto kCommandLimit = 60s;

std::chrono::seconds retry_delay(const EngineError& error, std::size_t failures) {
  // Repeating a refused password soon gets an account locked.
  if (error.code == "auth_failed") return 30min;
  constexpr std::array kBackOff{5s, 15s, 60s, 300s};
  // `failures` must be at least 1, or the subtraction would wrap around. The first failure waits 5
  // s, the second 15 s, and the fourth and later ones 300 s.
  return kBackOff.at(std::min(failures, kBackOff.size()) - 1);
}

/// Anything but the protocol's own chatter, such as "* OK Still here".
bool is_news(const imap::Response& response) {
  if (const auto* status = std::get_if<imap::StatusResponse>(&response)) {
    // An untagged NO, BAD or BYE counts as news, while a tagged status only answers a command.
    // Mailbox data such as "* 5 EXISTS" is no status and reaches the last line, which accepts it.
    return status->tag.empty() && status->status != imap::Status::Ok;
  }
  return !std::holds_alternative<imap::ContinuationRequest>(response);
}

/// One IDLE, from its start to its completion, then a check of the connection if it was quiet. False when `limit`
/// passed without news. `idling` runs once the server has accepted the IDLE.
ImapResult<bool> wait_for_news(ImapSession& session, std::chrono::milliseconds limit,
                               const std::function<void()>& idling) {
  bool news = false;
  const auto note = [&](const imap::Response& response) { news = news || is_news(response); };

  const auto start_deadline = net::deadline_in(kCommandLimit);
  VELMOR_CHECK(session.send_command("IDLE", start_deadline));
  // News may come before the server accepts the IDLE. `note` catches it, and the loop below is
  // then skipped in favour of an immediate DONE.
  VELMOR_CHECK(session.await_continuation(start_deadline, note));
  idling();

  bool ended_by_server = false;
  // The deadline is set once for the whole wait, so chatter from the server does not prolong it.
  for (const auto idle_deadline = net::deadline_in(limit); !news;) {
    VELMOR_TRY(const auto response, session.listen(idle_deadline));
    if (!response) break;
    // Some servers end an IDLE themselves after a while. A DONE then would wait in vain for its answer.
    if (const auto* status = std::get_if<imap::StatusResponse>(&*response); status != nullptr && !status->tag.empty()) {
      if (status->status != imap::Status::Ok)
        return fail(ImapRefusal{std::string(status->text), std::string(status->code)});
      ended_by_server = true;
      break;
    }
    note(*response);
  }

  if (!ended_by_server) {
    const auto end_deadline = net::deadline_in(kCommandLimit);
    VELMOR_CHECK(session.send_bytes("DONE\r\n", end_deadline));
    // A server tells of a change once, in whichever answer comes next.
    VELMOR_CHECK(session.await_completion(end_deadline, note));
  }
  // A quiet IDLE looks the same as a dead connection, and NOOP tells them apart. Its answer may
  // itself bring news, so the result is read only after it.
  if (!news) VELMOR_CHECK(ImapStep(session, kQuickCommandLimit).run("NOOP", {}, note));
  return news;
}

}  // namespace

AccountWatcher::AccountWatcher(Login login, WatchMode mode, const WatchSetup& setup, FirstConnection first_connection)
    : login_(std::move(login)),
      mode_(mode),
      setup_(setup),
      catching_up_(first_connection == FirstConnection::ReportsChange) {
  status_.account_id = login_.account.id;
  if (mode_ == WatchMode::Manual) {
    status_.method = WatchMethod::Manual;
  } else {
    // Started last, once the status is filled in, because the new thread uses these members at
    // once.
    thread_ = std::jthread([this](const std::stop_token& stop) { watch_account(stop); });
  }
}

WatchStatus AccountWatcher::status() const {
  const std::scoped_lock lock(status_lock_);
  // Returns a copy made under the lock, so the caller keeps a consistent picture while the thread
  // goes on writing.
  return status_;
}

void AccountWatcher::watch_account(const std::stop_token& stop) {
  while (true) {
    const auto outcome = watch_connection(stop);
    // Success means that polling was told to stop. An error that comes with a stop request is not
    // shown as a failure.
    if (outcome || stop.stop_requested()) return;
    report_failure(outcome.error());
    // The count is raised before the delay is computed, which keeps it at 1 or more. The wait
    // returns false when it is cut short by a stop.
    if (!setup_.wait(retry_delay(outcome.error(), ++watch_failures_), stop)) return;
  }
}

Result<> AccountWatcher::watch_connection(const std::stop_token& stop) {
  VELMOR_TRY(auto session, connect_imap(login_.account.imap, login_.password,
                                        {.tls = setup_.tls, .stop = stop, .limits = setup_.connection_limits}));
  VELMOR_TRY(const auto capabilities, or_engine_error(ImapStep(session, kQuickCommandLimit).capability()));
  const bool idle_supported = capability_has(capabilities, "IDLE");
  // Mail may have arrived while the connection was down.
  if (watch_failures_ > 0 || catching_up_) report_change(MailNews::Missed);
  // Cleared only after a connection has succeeded, so a failed first attempt does not lose the
  // report.
  catching_up_ = false;

  if (mode_ == WatchMode::Auto && idle_supported) {
    report_watching(WatchMethod::Idle, std::nullopt, idle_supported);
    return idle_loop(session);
  }
  // Auto mode on a server without IDLE ends up here too, with 300 seconds; Every15 gives 900.
  const std::chrono::seconds interval = mode_ == WatchMode::Every15 ? 15min : 5min;
  report_watching(WatchMethod::Poll, interval.count(), idle_supported);
  return poll_loop(session, interval, stop);
}

Result<> AccountWatcher::idle_loop(ImapSession& session) {
  // EXAMINE opens the mailbox read-only, and IDLE then tells of changes in it.
  VELMOR_CHECK(or_engine_error(ImapStep(session, kCommandLimit).examine("INBOX")));
  while (true) {
    // False means a quiet period, and the next IDLE starts at once. This loop has no successful
    // end: only an error leaves it, and watch_account then decides whether to reconnect.
    VELMOR_TRY(const bool news,
               or_engine_error(wait_for_news(session, setup_.idle_limit, [this] { connection_held(); })));
    if (news) report_change(MailNews::Heard);
  }
}

Result<> AccountWatcher::poll_loop(ImapSession& session, std::chrono::seconds interval, const std::stop_token& stop) {
  std::optional<imap::MailboxCounts> earlier;
  do {
    VELMOR_TRY(const auto counts, or_engine_error(ImapStep(session, kCommandLimit).inbox_status()));
    connection_held();
    // The first round only sets the baseline for this connection. Changes made while disconnected
    // are covered by the `Missed` report in watch_connection.
    if (earlier && counts != *earlier) report_change(MailNews::Heard);
    earlier = counts;
  } while (setup_.wait(interval, stop));
  return {};
}

void AccountWatcher::report_change(MailNews news) {
  {
    const std::scoped_lock lock(status_lock_);
    status_.last_change = now_rfc3339(setup_.clocks.wall());
  }
  // Called after the lock is released, so the receiver can ask for status() without a deadlock and
  // a slow one does not block other readers.
  setup_.mail_changed(login_.account.id, news);
}

void AccountWatcher::report_watching(WatchMethod method, std::optional<std::int64_t> interval_seconds,
                                     bool idle_supported) {
  const std::scoped_lock lock(status_lock_);
  status_.method = method;
  status_.interval_seconds = interval_seconds;
  status_.idle_supported = idle_supported;
  // A new connection clears the error that the last failure left.
  status_.last_error.reset();
}

void AccountWatcher::report_failure(const EngineError& error) {
  const std::scoped_lock lock(status_lock_);
  // The interval and the IDLE support keep the values of the last connection that worked.
  status_.method = WatchMethod::Error;
  status_.last_error = error.message;
}

}  // namespace velmor
