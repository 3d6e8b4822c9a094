#pragma once

#include "base/result.hpp"
#include "engine/accounts/account.hpp"
#include "engine/rules/automatic_run.hpp"
#include "engine/rules/rule.hpp"
#include "engine/rules/rule_services.hpp"

namespace velmor {

/// One automatic run: applies `rules` to the messages above the account's threshold, and moves the threshold past
/// them. Without a valid threshold it only sets one. The caller holds the account's rules lock.
Result<RuleRunOutcome> run_rules_on_inbox(const RuleServices& services, const AccountConfig& account,
                                          const RuleList& rules);

}  // namespace velmor
