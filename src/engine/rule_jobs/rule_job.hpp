#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "engine/rule_jobs/manual_progress.hpp"
#include "engine/rules/manual_report.hpp"

namespace velmor {

/// A scan ends in `Ready` or `Cancelled`. An apply always ends in `Done`: what it did before a cancel stays done.
enum class RuleJobPhase { Scanning, Ready, Applying, Done, Cancelled };

constexpr auto json_names(RuleJobPhase) { return json::names("scanning", "ready", "applying", "done", "cancelled"); }

/// What the interface sees of the manual rule job.
struct RuleJobSnapshot {
  std::string job_id;
  /// Both are none for a job over all the active rules.
  std::optional<std::string> rule_id;
  std::optional<std::string> rule_name;
  RuleJobPhase phase = RuleJobPhase::Scanning;
  std::optional<ManualProgress> progress;
  /// The previewed messages that have an action to apply.
  std::uint64_t executable = 0;
  /// The accounts that were skipped for being in consultation mode.
  std::vector<std::string> read_only;
  std::vector<std::string> errors;
  std::vector<RuleManualReport> reports;

  [[nodiscard]] bool is_busy() const { return phase == RuleJobPhase::Scanning || phase == RuleJobPhase::Applying; }

  static void fields(auto& self, auto&& field) {
    field("jobId", self.job_id);
    field("ruleId", self.rule_id);
    field("ruleName", self.rule_name);
    field("phase", self.phase);
    field("progress", self.progress);
    field("executable", self.executable);
    field("readOnly", self.read_only);
    field("errors", self.errors);
    field("reports", self.reports);
  }
};

}  // namespace velmor
