#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/fifo_lock.hpp"
#include "base/result.hpp"
#include "engine/accounts/account_store.hpp"
#include "engine/accounts/logins.hpp"
#include "engine/imap/connect.hpp"
#include "engine/imap/session.hpp"

namespace velmor {

/// Keeps at most one session for each account. The operations of one account run one after another, in order of
/// arrival; those of different accounts run in parallel. An operation takes an `ImapSession&` and gives a `Result`, and
/// must not enter the pool again. Consultation mode is the caller's to check.
class SessionPool {
 public:
  SessionPool(const AccountStore& accounts, Logins& logins, ImapContext context)
      : accounts_(accounts), logins_(logins), context_(std::move(context)) {}

  /// After a transient failure on a reused session, the operation runs a second time on a new one.
  template <typename Operation>
  auto with_imap_session(std::string_view account_id, Operation operation) {
    return run(account_id, Retry::Once, operation);
  }

  /// For what must never be sent twice.
  template <typename Operation>
  auto with_imap_session_once(std::string_view account_id, Operation operation) {
    return run(account_id, Retry::Never, operation);
  }

  /// Waits for the operations already started, and logs the session out. Later ones connect anew.
  void retire_session(std::string_view account_id);

  /// For connections made beside the pool.
  [[nodiscard]] const ImapContext& context() const { return context_; }

 private:
  enum class Retry { Never, Once };
  using Work = std::function<Result<>(ImapSession&)>;

  struct ImapSessionSlot {
    /// Held for a whole operation, from the liveness check to the end of its retry.
    FifoLock lock;
    std::optional<ImapSession> session;
  };

  template <typename Operation, typename Outcome = std::invoke_result_t<Operation&, ImapSession&>>
  Outcome run(std::string_view account_id, Retry retry, Operation& operation) {
    std::optional<Outcome> outcome;
    VELMOR_CHECK(run_work(account_id, retry, [&](ImapSession& session) -> Result<> {
      if (!outcome.emplace(operation(session))) return fail(outcome->error());
      return {};
    }));
    return *std::move(outcome);
  }

  Result<> run_work(std::string_view account_id, Retry retry, const Work& work);
  Result<> attempt(std::string_view account_id, ImapSessionSlot& slot, const Work& work);
  std::shared_ptr<ImapSessionSlot> account_session_slot(std::string_view account_id);

  const AccountStore& accounts_;
  Logins& logins_;
  const ImapContext context_;
  std::mutex registry_lock_;
  std::map<std::string, std::shared_ptr<ImapSessionSlot>, std::less<>> imap_sessions_;
};

}  // namespace velmor
