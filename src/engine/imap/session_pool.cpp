/*
 * Lends each account's one IMAP session to its operations in turn, connecting when the slot is
 * empty and emptying it after a transient failure. The registry lock covers only the map and is
 * released before a slot's own lock is waited for, so a long operation does not hold up other
 * accounts. Slots are shared, so one taken out of the map lives on for whoever still holds it.
 */
#include "engine/imap/session_pool.hpp"

#include "engine/imap/step.hpp"

namespace velmor {
namespace {

bool imap_session_alive(ImapSession& session) {
  return ImapStep(session, session.limits().liveness).run("NOOP").has_value();
}

}  // namespace

void SessionPool::retire_session(std::string_view account_id) {
  std::shared_ptr<ImapSessionSlot> slot;
  {
    const std::scoped_lock lock(registry_lock_);
    auto entry = imap_sessions_.extract(std::string(account_id));
    if (entry.empty()) return;
    slot = std::move(entry.mapped());
  }
  const std::scoped_lock turn(slot->lock);
  // Emptying the slot matters to an operation that found it before the extraction and still waits
  // its turn: it then connects anew.
  if (auto session = std::exchange(slot->session, std::nullopt)) close_imap_session(*std::move(session));
}

Result<> SessionPool::run_work(std::string_view account_id, Retry retry, const Work& work) {
  VELMOR_CHECK(accounts_.find_account(account_id));
  const auto slot = account_session_slot(account_id);
  const std::scoped_lock turn(slot->lock);

  if (slot->session && !imap_session_alive(*slot->session)) slot->session.reset();
  // Taken after the liveness check, so a failure on a connection made just now is not retried.
  const bool reused = slot->session.has_value();
  auto outcome = attempt(account_id, *slot, work);
  if (outcome || !reused || retry == Retry::Never || !is_transient_error(outcome.error())) return outcome;
  return attempt(account_id, *slot, work);
}

Result<> SessionPool::attempt(std::string_view account_id, ImapSessionSlot& slot, const Work& work) {
  if (!slot.session) {
    // Read now, not before the wait for the slot: the account may have changed meanwhile.
    VELMOR_TRY(const auto login, logins_.current_login(account_id));
    VELMOR_TRY(slot.session, connect_imap(login.account.imap, login.password, context_));
  }
  auto outcome = work(*slot.session);
  if (!outcome && is_transient_error(outcome.error())) slot.session.reset();
  return outcome;
}

std::shared_ptr<SessionPool::ImapSessionSlot> SessionPool::account_session_slot(std::string_view account_id) {
  const std::scoped_lock lock(registry_lock_);
  auto& slot = imap_sessions_[std::string(account_id)];
  if (!slot) slot = std::make_shared<ImapSessionSlot>();
  return slot;
}

}  // namespace velmor
