#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fifo_lock.hpp"
#include "base/json.hpp"
#include "base/result.hpp"
#include "engine/rules/rule_services.hpp"

namespace velmor {

struct RuleRunOutcome {
  std::uint64_t scanned = 0;
  /// These two count a rule on a message: two rules on one message make two.
  std::uint64_t applied = 0;
  std::uint64_t failed = 0;
  /// Each failure, then the outage that stopped the run, if one did.
  std::vector<std::string> errors;
  /// Why the account's rules did not run at all.
  std::optional<std::string> blocked;

  static void fields(auto& self, auto&& field) {
    field("scanned", self.scanned);
    field("applied", self.applied);
    field("failed", self.failed);
    field("errors", self.errors);
    field("blocked", self.blocked);
  }
};

struct AutoRunStatus {
  std::optional<std::string> checked_at;
  /// When a run last saw new mail. The counts are those of that run.
  std::optional<std::string> last_activity_at;
  std::uint64_t scanned = 0;
  std::uint64_t applied = 0;
  std::uint64_t failed = 0;
  std::optional<std::string> last_error;

  static void fields(auto& self, auto&& field) {
    field("checkedAt", self.checked_at);
    field("lastActivityAt", self.last_activity_at);
    field("scanned", self.scanned);
    field("applied", self.applied);
    field("failed", self.failed);
    field("lastError", self.last_error);
  }
};

/// Runs the enabled rules on the mail that has arrived in an inbox since the last run, and never on older mail.
class AutomaticRules {
 public:
  explicit AutomaticRules(const RuleServices& services) : services_(services) {}

  /// Takes at most 1,000 messages, under the account's rules lock; the rest waits for the next run. An outage in
  /// mid-run ends it early, and leaves the unfinished message to the next run too.
  Result<RuleRunOutcome> run_rules_for_account(const std::string& account_id);

  /// Keeps automatic runs and manual ones apart. Taken before any other lock, and held across network waits.
  [[nodiscard]] std::unique_lock<FifoLock> account_rules_lock(std::string_view account_id) {
    return account_locks_.acquire(account_id);
  }

  /// Kept in memory only.
  [[nodiscard]] AutoRunStatus status(std::string_view account_id) const;

 private:
  Result<RuleRunOutcome> run_rules_core(const std::string& account_id);
  void record_status(const std::string& account_id, const Result<RuleRunOutcome>& result);

  const RuleServices services_;
  KeyedLocks account_locks_;
  mutable std::mutex status_lock_;
  std::map<std::string, AutoRunStatus, std::less<>> auto_status_;
};

}  // namespace velmor
