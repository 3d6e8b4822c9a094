/*
 * Starts, watches, applies and ends the rule job. All commands act on the engine's one `rule_jobs`
 * object, which holds the state between calls; apply alone names the job it means.
 */
#include "commands/areas.hpp"
#include "engine/engine.hpp"

namespace velmor {
namespace {

Result<RuleJobSnapshot> rules_job_start(const Call& call, const std::optional<std::string>& rule_id) {
  return call.engine.rule_jobs.start(rule_id);
}

// Empty when there is no snapshot to give, which is an answer and not an error.
std::optional<RuleJobSnapshot> rules_job_status(const Call& call) {
  return call.engine.rule_jobs.current_job_snapshot();
}

std::vector<RulePlan> rules_job_plans(const Call& call) { return call.engine.rule_jobs.plans(); }

Result<> rules_job_apply(const Call& call, std::string_view job_id) { return call.engine.rule_jobs.apply(job_id); }

void rules_job_cancel(const Call& call) { call.engine.rule_jobs.cancel_rule_job(); }

void rules_job_dismiss(const Call& call) { call.engine.rule_jobs.dismiss(); }

}  // namespace

void add_rule_job_commands(CommandTable& table) {
  table.add("rules_job_start", Mode::Sync, rules_job_start, "ruleId");
  table.add("rules_job_status", Mode::Sync, rules_job_status);
  // The one command here that runs as a task; the others answer before the call returns.
  table.add("rules_job_plans", Mode::Async, rules_job_plans);
  table.add("rules_job_apply", Mode::Sync, rules_job_apply, "jobId");
  table.add("rules_job_cancel", Mode::Sync, rules_job_cancel);
  table.add("rules_job_dismiss", Mode::Sync, rules_job_dismiss);
}

}  // namespace velmor
