#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "engine/rules/rule.hpp"

/// The preview of a manual run on one account: what the user is shown, and exactly what the apply then does.
namespace velmor {

/// How many error texts a plan or a report lists.
constexpr std::size_t kMaxListedErrors = 20;

struct PlannedAction {
  RuleAction action;
  std::string label;
  /// For a move alone.
  std::optional<std::string> target_path;

  static void fields(auto& self, auto&& field) {
    field("action", self.action);
    field("label", self.label);
    field("targetPath", self.target_path);
  }
};

struct PlannedRule {
  std::string rule_id;
  std::string rule_name;
  /// Only those that would change the message, in the order of execution.
  std::vector<PlannedAction> actions;
  /// Why each of the others cannot be done.
  std::vector<std::string> blocked;
  std::string handled_key;

  static void fields(auto& self, auto&& field) {
    field("ruleId", self.rule_id);
    field("ruleName", self.rule_name);
    field("actions", self.actions);
    field("blocked", self.blocked);
  }
};

struct PlanItem {
  std::uint32_t uid = 0;
  std::string subject;
  std::string sender;
  std::string date;
  std::vector<PlannedRule> rules;
  std::optional<std::string> message_id;

  [[nodiscard]] bool is_executable() const {
    return std::ranges::any_of(rules, [](const PlannedRule& rule) { return !rule.actions.empty(); });
  }

  static void fields(auto& self, auto&& field) {
    field("uid", self.uid);
    field("subject", self.subject);
    field("sender", self.sender);
    field("date", self.date);
    field("rules", self.rules);
  }
};

struct RulePlan {
  std::string plan_id;
  std::string account_id;
  std::string folder;
  /// Both are none for a job over all the active rules.
  std::optional<std::string> rule_id;
  std::optional<std::string> rule_name;
  std::uint64_t scanned = 0;
  /// The messages in the folder, examined or not.
  std::uint32_t total = 0;
  std::uint64_t matched = 0;
  std::vector<PlanItem> items;
  /// Matched messages that no action would change.
  std::uint64_t already_done = 0;
  /// Matched messages that the rule has been applied to before.
  std::uint64_t already_handled = 0;
  std::vector<std::string> errors;
  std::vector<std::string> notes;
  /// The numbering that the items' UIDs belong to.
  std::optional<std::uint32_t> uid_validity;

  [[nodiscard]] std::uint64_t executable() const {
    return static_cast<std::uint64_t>(std::ranges::count_if(items, &PlanItem::is_executable));
  }

  static void fields(auto& self, auto&& field) {
    field("planId", self.plan_id);
    field("accountId", self.account_id);
    field("folder", self.folder);
    field("ruleId", self.rule_id);
    field("ruleName", self.rule_name);
    field("scanned", self.scanned);
    field("total", self.total);
    field("matched", self.matched);
    field("items", self.items);
    field("alreadyDone", self.already_done);
    field("alreadyHandled", self.already_handled);
    field("errors", self.errors);
    field("notes", self.notes);
  }
};

}  // namespace velmor
