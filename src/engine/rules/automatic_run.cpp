/*
 * Runs an account's active rules on its inbox and remembers how the latest run went. The core
 * decides whether the account can be changed and with which rules; its result is then recorded
 * under a separate lock and, if something failed, reported as a warning.
 */
#include "engine/rules/automatic_run.hpp"

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/rules/inbox_run.hpp"

namespace velmor {

Result<RuleRunOutcome> AutomaticRules::run_rules_for_account(const std::string& account_id) {
  auto result = run_rules_core(account_id);
  // Recorded before the test for a stop, so a run cut short still updates the status but gives no
  // warning.
  record_status(account_id, result);
  // A run that the program's end cut short has not failed: what it left is the next run's.
  if (services_.pool.context().stop.stop_requested()) return result;
  if (!result) {
    services_.warn(fmt::format("compte {} : exécution impossible ({}) : {}", account_id, result.error().code.text(),
                               result.error().message));
  } else if (!result->errors.empty()) {
    services_.warn(fmt::format("compte {} : {}", account_id, join(result->errors, " | ")));
  }
  return result;
}

Result<RuleRunOutcome> AutomaticRules::run_rules_core(const std::string& account_id) {
  VELMOR_TRY(const auto account, services_.accounts.find_account(account_id));
  const auto writable = services_.accounts.ensure_writable_account(account_id);
  // The rules are read after the wait: one that was deleted meanwhile must not act.
  const auto lock = writable ? account_rules_lock(account_id) : std::unique_lock<FifoLock>();
  VELMOR_TRY(auto stored, services_.store.load_rules());
  const RuleList rules = active_rules(std::move(stored), account_id);
  if (writable) return run_rules_on_inbox(services_, account, rules);

  RuleRunOutcome outcome;
  // Being read-only is not a failure: the reason is given as `blocked`, and only if there are
  // rules it holds back.
  if (!rules.empty()) outcome.blocked = writable.error().message;
  return outcome;
}

void AutomaticRules::record_status(const std::string& account_id, const Result<RuleRunOutcome>& result) {
  const std::scoped_lock lock(status_lock_);
  AutoRunStatus& status = auto_status_[account_id];
  status.checked_at = services_.now();
  if (!result) {
    // The figures of the last run that did something stay beside the new error.
    status.last_error = result.error().message;
    return;
  }
  status.last_error = result->errors.empty() ? std::nullopt : std::optional(result->errors.front());
  // A run that found nothing keeps the earlier figures. After 12 scanned and 3 applied, an idle
  // check still shows 12 and 3.
  if (result->scanned == 0) return;
  status.last_activity_at = status.checked_at;
  status.scanned = result->scanned;
  status.applied = result->applied;
  status.failed = result->failed;
}

AutoRunStatus AutomaticRules::status(std::string_view account_id) const {
  const std::scoped_lock lock(status_lock_);
  const auto found = auto_status_.find(account_id);
  // An account that has not run yet gets an empty status, and no entry is created for it.
  return found == auto_status_.end() ? AutoRunStatus{} : found->second;
}

}  // namespace velmor
