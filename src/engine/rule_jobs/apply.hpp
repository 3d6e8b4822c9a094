#pragma once

#include "engine/rule_jobs/manual_run.hpp"
#include "engine/rule_jobs/plan.hpp"
#include "engine/rules/automatic_run.hpp"
#include "engine/rules/manual_report.hpp"

namespace velmor {

/// Carries out what the plan shows and nothing else, 25 messages at a time. Each chunk holds the account's rules lock,
/// and is in the history and the mark before the next starts; a cancel is noticed between two chunks.
/// Every failure ends up in the report, which is also saved.
RuleManualReport apply_rule_plan(const ManualRun& run, AutomaticRules& automatic, const RulePlan& plan);

}  // namespace velmor
