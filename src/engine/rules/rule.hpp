#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

/// The records of rules.json, which are also those that the interface exchanges.
namespace velmor {

enum class ConditionField { From, To, Cc, Subject, Body, Date, Size, HasAttachments, Account };

constexpr auto json_names(ConditionField) {
  return json::names("from", "to", "cc", "subject", "body", "date", "size", "hasAttachments", "account");
}

enum class ConditionOperator {
  Contains,
  NotContains,
  Is,
  IsNot,
  StartsWith,
  EndsWith,
  IsEmpty,
  IsNotEmpty,
  Before,
  After,
  Greater,
  Less,
};

constexpr auto json_names(ConditionOperator) {
  return json::names("contains", "notContains", "is", "isNot", "startsWith", "endsWith", "isEmpty", "isNotEmpty",
                     "before", "after", "greater", "less");
}

enum class MatchMode { All, Any };

constexpr auto json_names(MatchMode) { return json::names("all", "any"); }

enum class ActionType {
  MoveTo,
  Archive,
  Trash,
  MarkRead,
  MarkUnread,
  AddFlag,
  RemoveFlag,
  MarkImportant,
  RemoveImportant,
  AutoReply,
  AutoForward,
};

constexpr auto json_names(ActionType) {
  return json::names("moveTo", "archive", "trash", "markRead", "markUnread", "addFlag", "removeFlag", "markImportant",
                     "removeImportant", "autoReply", "autoForward");
}

constexpr bool is_move(ActionType type) {
  return type == ActionType::MoveTo || type == ActionType::Archive || type == ActionType::Trash;
}

/// These are read from a file, but never saved and never carried out.
constexpr bool is_unavailable(ActionType type) {
  return type == ActionType::AutoReply || type == ActionType::AutoForward;
}

struct Condition {
  ConditionField field = ConditionField::From;
  ConditionOperator op = ConditionOperator::Contains;
  /// As the user typed it, also for a date or a size.
  std::string value;

  bool operator==(const Condition&) const = default;

  static void fields(auto& self, auto&& field) {
    field("field", self.field);
    field("operator", self.op);
    field("value", self.value, json::Presence::Defaulted);
  }
};

struct RuleAction {
  ActionType type = ActionType::MarkRead;
  /// The folder's path for `MoveTo`, the text for `AutoReply`, the recipient for `AutoForward`; else empty.
  std::string argument{};

  bool operator==(const RuleAction&) const = default;
};

json::Status read_json(json::Value value, RuleAction& action);
void write_json(json::Writer& out, const RuleAction& action);

struct Rule {
  std::string id;
  std::string name;
  bool enabled = false;
  /// Empty for every account.
  std::vector<std::string> accounts;
  MatchMode match_mode = MatchMode::All;
  std::vector<Condition> conditions;
  std::vector<RuleAction> actions;
  /// No later rule is tried on a message that this one matched.
  bool stop_after = false;
  /// When the rule was last enabled: it spares the mail that came before. Only saving sets it.
  std::optional<std::string> active_since;

  bool operator==(const Rule&) const = default;

  static void fields(auto& self, auto&& field) {
    field("id", self.id);
    field("name", self.name);
    field("enabled", self.enabled);
    field("accounts", self.accounts, json::Presence::Defaulted);
    field("matchMode", self.match_mode);
    field("conditions", self.conditions);
    field("actions", self.actions);
    field("stopAfter", self.stop_after, json::Presence::Defaulted);
    field("activeSince", self.active_since);
  }
};

using RuleList = std::vector<Rule>;

bool rule_applies_to_account(const Rule& rule, std::string_view account_id);

/// The enabled rules that concern the account, in their order.
RuleList active_rules(RuleList rules, std::string_view account_id);

/// Fails with `not_found`.
Result<Rule> find_rule(std::span<const Rule> rules, std::string_view id);

/// The order of execution: the move comes last, since it takes the message away from the other actions.
std::vector<RuleAction> order_rule_actions(std::span<const RuleAction> actions);

}  // namespace velmor
