#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/time.hpp"
#include "engine/journal.hpp"
#include "engine/rules/history.hpp"
#include "engine/rules/inbox_mark.hpp"
#include "engine/rules/manual_report.hpp"
#include "engine/rules/rule.hpp"

namespace velmor {

constexpr std::string_view kRulesScope = "rules";

/// The four files of the rules. Nothing is kept in memory: each call reads, and perhaps rewrites, under one lock that
/// is never held across a network wait. A function passed in runs under that lock and must not call back.
///
/// A file that exists but cannot be read is never replaced, and neither is a rules.json that does not parse. The other
/// three hold only bookkeeping: when they do not parse, they count as empty.
class RulesStore {
 public:
  RulesStore(const std::filesystem::path& data_root, Journal& journal, const Clocks& clocks);

  // rules.json. Failures are `rules_storage`, `rules_corrupt` and those of `validate_rules`.

  Result<RuleList> load_rules();
  /// Judges the new list against the stored one, once that is read: what the list's own checks cannot tell.
  using RulesAdmission = std::function<Result<>(const RuleList& stored, const RuleList& rules)>;

  /// Replaces the list, and gives it back with each rule's `active_since` as stored.
  Result<RuleList> save_rules(RuleList rules, const RulesAdmission& admit = nullptr);
  /// Reads, edits and saves in one step, so that no other save is undone. An unchanged list is not written.
  Result<RuleList> update_rules(const std::function<void(RuleList&)>& edit);

  // rules-state.json. The marks that these give are migrated.

  Result<std::optional<InboxMark>> load_inbox_mark(std::string_view account_id);
  Result<> store_inbox_mark(const std::string& account_id, const InboxMark& mark);
  /// Edits the account's mark, or a new one.
  Result<> update_inbox_mark(const std::string& account_id, const std::function<void(InboxMark&)>& edit);
  /// Makes the next automatic run spare what is in the inbox by then. A failure is journalled.
  void reset_rules_threshold(std::string_view account_id);

  // rules-history.json and rules-runs.json, newest first. Failing to keep them does not stop a run.

  History history();
  void append_history(History entries);
  std::vector<RuleManualReport> manual_reports();
  void save_manual_report(const RuleManualReport& report);
  /// Empties both.
  Result<> clear_history();

 private:
  Result<RuleList> replace_rules(const RuleList& stored, RuleList rules);
  void purge_state(const RuleList& remaining);

  const std::filesystem::path rules_file_;
  const std::filesystem::path state_file_;
  const std::filesystem::path history_file_;
  const std::filesystem::path runs_file_;
  Journal& journal_;
  const Clocks& clocks_;
  std::mutex rules_files_lock_;
};

}  // namespace velmor
