/*
 * Turns each rule of a list into a `PreparedRule`, in list order, building its matcher, action
 * order and handled key before messages are processed; inactive rules are not filtered out here.
 */
#include "engine/rules/prepared_rule.hpp"

#include "engine/rules/inbox_mark.hpp"

namespace velmor {

std::vector<PreparedRule> prepare_rules(const RuleList& rules, const AccountConfig& account) {
  std::vector<PreparedRule> prepared;
  for (const Rule& rule : rules) {
    prepared.push_back({.rule = rule,
                        .matcher = RuleMatcher(rule, account.id, account.email),
                        .actions = order_rule_actions(rule.actions),
                        .handled_key = rule_handled_key(rule)});
  }
  return prepared;
}

}  // namespace velmor
