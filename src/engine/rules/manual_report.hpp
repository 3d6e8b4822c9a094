#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"

namespace velmor {

/// The outcome of one manual run on one account, as rules-runs.json keeps it.
/// `messages_ok`, `messages_failed` and `skipped` add up to `concerned`.
struct RuleManualReport {
  std::string run_id;
  std::string account_id;
  std::string folder;
  std::string started_at;
  std::string finished_at;
  /// Both are none for a run of all the active rules.
  std::optional<std::string> rule_id;
  std::optional<std::string> rule_name;
  std::uint64_t scanned = 0;
  std::uint64_t matched = 0;
  /// The messages that the run had to act on.
  std::uint64_t concerned = 0;
  std::uint64_t already_done = 0;
  std::uint64_t already_handled = 0;
  /// Why some actions could not even be planned.
  std::vector<std::string> blocked;
  std::uint64_t rules_applied = 0;
  std::uint64_t actions_ok = 0;
  std::uint64_t actions_failed = 0;
  std::uint64_t messages_ok = 0;
  std::uint64_t messages_failed = 0;
  std::uint64_t skipped = 0;
  bool cancelled = false;
  std::vector<std::string> errors;
  std::vector<std::string> notes;

  static void fields(auto& self, auto&& field) {
    field("runId", self.run_id);
    field("accountId", self.account_id);
    field("folder", self.folder);
    field("startedAt", self.started_at);
    field("finishedAt", self.finished_at);
    field("ruleId", self.rule_id);
    field("ruleName", self.rule_name);
    field("scanned", self.scanned);
    field("matched", self.matched, json::Presence::Defaulted);
    field("concerned", self.concerned);
    field("alreadyDone", self.already_done, json::Presence::Defaulted);
    field("alreadyHandled", self.already_handled, json::Presence::Defaulted);
    field("blocked", self.blocked, json::Presence::Defaulted);
    field("rulesApplied", self.rules_applied);
    field("actionsOk", self.actions_ok);
    field("actionsFailed", self.actions_failed);
    field("messagesOk", self.messages_ok);
    field("messagesFailed", self.messages_failed);
    field("skipped", self.skipped);
    field("cancelled", self.cancelled);
    field("errors", self.errors);
    field("notes", self.notes);
  }
};

}  // namespace velmor
