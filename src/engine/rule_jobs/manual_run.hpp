#pragma once

#include <stop_token>

#include "engine/rule_jobs/manual_progress.hpp"
#include "engine/rules/rule_services.hpp"

namespace velmor {

/// What the scan or the apply of one account is handed by its job.
struct ManualRun {
  const RuleServices& services;
  /// Requested when the user stops the job.
  std::stop_token cancel;
  ProgressCallback report_progress;
};

}  // namespace velmor
