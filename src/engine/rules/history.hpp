#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "engine/rules/rule.hpp"

/// The records of rules-history.json: what each rule did to each message, newest first.
namespace velmor {

struct HistoryEntry {
  std::string at;
  std::string rule_id;
  std::string rule_name;
  std::string account_id;
  std::string folder;
  std::uint32_t uid = 0;
  std::string subject;
  std::string sender;
  /// The labels of the actions that were carried out, in that order.
  std::vector<std::string> actions;
  /// See `history_status`.
  std::string status;
  /// The error's message.
  std::optional<std::string> detail;
  /// "auto" or "manual".
  std::string trigger;
  /// The manual run that the entry belongs to.
  std::optional<std::string> run_id;

  static void fields(auto& self, auto&& field) {
    field("at", self.at);
    field("ruleId", self.rule_id);
    field("ruleName", self.rule_name);
    field("accountId", self.account_id);
    field("folder", self.folder);
    field("uid", self.uid);
    field("subject", self.subject);
    field("sender", self.sender);
    field("actions", self.actions);
    field("status", self.status);
    field("detail", self.detail);
    field("trigger", self.trigger);
    field("runId", self.run_id);
  }
};

using History = std::vector<HistoryEntry>;

/// "error" when there is a failure, else "ok".
std::string history_status(const std::optional<std::string>& failure);

/// What the action did, in the past tense.
std::string history_action_label(const RuleAction& action);

std::string sender_label(std::string_view name, std::string_view address);

/// Puts each of `entries` in front, so that the last comes first, and keeps the 2,000 newest. A failure that is among
/// the 50 newest entries already is left out: an outage must not flood the history.
void merge_history(History& history, History entries);

}  // namespace velmor
