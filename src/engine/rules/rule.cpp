/*
 * Reads and writes rule actions as JSON, and holds the list operations that a run needs: selecting
 * an account's rules, finding one by id and ordering its actions. Reading an action takes two
 * passes over the same JSON value, the first for its type alone and the second for the argument
 * that this type calls for.
 */
#include "engine/rules/rule.hpp"

#include <algorithm>
#include <iterator>

#include "engine/errors.hpp"

namespace velmor {
namespace {

/// An action's members depend on its type, which may stand anywhere in the object: the type is read first.
struct ActionTag {
  ActionType type{};

  static void fields(auto& self, auto&& field) { field("type", self.type); }
};

struct ActionRecord : RuleAction {
  static void fields(auto& self, auto&& field) {
    field("type", self.type);
    // The three types that carry an argument each store it under their own key; for the other
    // types no key is visited, so `argument` stays out of the JSON.
    if (self.type == ActionType::MoveTo) field("folder", self.argument);
    if (self.type == ActionType::AutoReply) field("text", self.argument, json::Presence::Defaulted);
    if (self.type == ActionType::AutoForward) field("to", self.argument, json::Presence::Defaulted);
  }
};

}  // namespace

json::Status read_json(json::Value value, RuleAction& action) {
  VELMOR_TRY(const auto tag, json::read<ActionTag>(value));
  // Seeded with the type from the first pass, so that the conditions in `fields` already hold when
  // the second pass starts.
  ActionRecord record{{tag.type}};
  VELMOR_CHECK(json::read_json(value, record));
  action = {record.type, std::move(record.argument)};
  return {};
}

void write_json(json::Writer& out, const RuleAction& action) { json::write_json(out, ActionRecord{action}); }

bool rule_applies_to_account(const Rule& rule, std::string_view account_id) {
  return rule.accounts.empty() || std::ranges::find(rule.accounts, account_id) != rule.accounts.end();
}

RuleList active_rules(RuleList rules, std::string_view account_id) {
  std::erase_if(rules, [&](const Rule& rule) { return !rule.enabled || !rule_applies_to_account(rule, account_id); });
  return rules;
}

Result<Rule> find_rule(std::span<const Rule> rules, std::string_view id) {
  const auto found = std::ranges::find(rules, id, &Rule::id);
  if (found == rules.end()) return fail(not_found("Règle"));
  return *found;
}

// Two filtered copies keep the relative order within each group: Archive, MarkRead, AddFlag
// becomes MarkRead, AddFlag, Archive.
std::vector<RuleAction> order_rule_actions(std::span<const RuleAction> actions) {
  std::vector<RuleAction> ordered;
  std::ranges::remove_copy_if(actions, std::back_inserter(ordered), is_move, &RuleAction::type);
  std::ranges::copy_if(actions, std::back_inserter(ordered), is_move, &RuleAction::type);
  return ordered;
}

}  // namespace velmor
