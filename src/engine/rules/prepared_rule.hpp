#pragma once

#include <string>
#include <vector>

#include "engine/accounts/account.hpp"
#include "engine/rules/matching.hpp"
#include "engine/rules/rule.hpp"

namespace velmor {

/// A rule with what is worked out once for a whole run, rather than for each message.
struct PreparedRule {
  Rule rule;
  RuleMatcher matcher;
  /// In the order of execution.
  std::vector<RuleAction> actions;
  std::string handled_key;
};

std::vector<PreparedRule> prepare_rules(const RuleList& rules, const AccountConfig& account);

}  // namespace velmor
