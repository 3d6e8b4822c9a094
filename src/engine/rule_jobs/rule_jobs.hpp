#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/task_pool.hpp"
#include "engine/events.hpp"
#include "engine/rule_jobs/manual_progress.hpp"
#include "engine/rule_jobs/manual_run.hpp"
#include "engine/rule_jobs/plan.hpp"
#include "engine/rule_jobs/rule_job.hpp"
#include "engine/rules/automatic_run.hpp"
#include "engine/rules/rule_services.hpp"

namespace velmor {

/// The one manual rule job: a scan that previews rules on the mail already in the inboxes, then, if the user agrees,
/// an apply of that preview. Each is a task, and tells of its progress by events. A settled job stays in the slot
/// until it is dismissed or replaced; a busy one can be neither, so its task is alone in changing it.
///
/// No call waits for the network. The slot's lock comes before the account list's and the progress map's, and is
/// released before an event is sent.
class RuleJobs {
 public:
  RuleJobs(const RuleServices& services, AutomaticRules& automatic, const Events& events, TaskPool& tasks)
      : services_(services), automatic_(automatic), events_(events), tasks_(tasks) {}

  /// Scans with one rule, enabled or not, or else with each account's active rules.
  Result<RuleJobSnapshot> start(const std::optional<std::string>& rule_id);
  /// Applies the previews that are less than 30 minutes old. Fails when there is none.
  Result<> apply(std::string_view job_id);
  /// Returns at once: the job changes phase when its task notices.
  void cancel_rule_job();
  void dismiss();

  [[nodiscard]] std::optional<RuleJobSnapshot> current_job_snapshot() const;
  [[nodiscard]] std::vector<RulePlan> plans() const;
  [[nodiscard]] bool rule_job_blocks_quit() const;
  [[nodiscard]] std::optional<ManualProgress> progress_of(std::string_view account_id) const {
    return manual_progress_.find(account_id);
  }

 private:
  struct PreviewEntry {
    std::shared_ptr<const RulePlan> plan;
    SteadyInstant stored_at;
  };

  struct RuleJob {
    RuleJobSnapshot shown;
    std::vector<PreviewEntry> previews;
    std::stop_source cancel;
  };

  struct ApplyEntry {
    std::shared_ptr<const RulePlan> plan;
    ManualProgressMap::Claim claim;
  };

  Result<> occupy_slot(const RuleJobSnapshot& job);
  void scan_rule_job(const RuleJobSnapshot& job, const AccountList& accounts);
  void record_scan(const RuleJobSnapshot& job, const AccountConfig& account, Result<RulePlan> outcome);

  Result<std::vector<ApplyEntry>> begin_apply(std::string_view job_id);
  Result<ApplyEntry> accept(const PreviewEntry& preview);
  void apply_rule_job(std::vector<ApplyEntry> entries);

  // These three are for the task of the busy job.
  ManualRun manual_run();
  RuleJobSnapshot change_job(const std::function<void(RuleJob&)>& change);
  void change_job_and_tell(const std::function<void(RuleJob&)>& change);

  const RuleServices services_;
  AutomaticRules& automatic_;
  const Events& events_;
  TaskPool& tasks_;
  ManualProgressMap manual_progress_;
  mutable std::mutex slot_lock_;
  std::optional<RuleJob> rule_job_;
};

}  // namespace velmor
