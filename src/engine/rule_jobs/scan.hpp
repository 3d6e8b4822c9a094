#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "engine/rule_jobs/manual_progress.hpp"
#include "engine/rule_jobs/manual_run.hpp"
#include "engine/rule_jobs/plan.hpp"

namespace velmor {

/// Previews one rule, enabled or not, or else all the active ones, on the 5,000 newest messages of the account's inbox.
/// Changes nothing, on the server or on the disk, and holds the account in `claims` meanwhile.
/// Fails with `read_only`, `rules_none` or `rules_not_applicable` when there is nothing to preview, or `cancelled`.
Result<RulePlan> scan_account(const ManualRun& run, ManualProgressMap& claims, const std::string& account_id,
                              const std::optional<std::string>& rule_id);

}  // namespace velmor
