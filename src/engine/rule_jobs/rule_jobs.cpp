/*
 * Runs the manual job in two background tasks that meet in one slot: a scan stores a preview per
 * account, and a later apply carries those previews out. Slot work is done in short steps under
 * the lock, while scanning, applying and sending events happen outside it. The phase decides who
 * may touch the job: while it is scanning or applying, replacing and dismissing are refused, so
 * the running task can count on finding its job there. An apply needs the phase `Ready`, which a
 * cancelled scan does not reach.
 */
#include "engine/rule_jobs/rule_jobs.hpp"

#include <chrono>
#include <utility>

#include <fmt/format.h>

#include "base/uuid.hpp"
#include "engine/errors.hpp"
#include "engine/rule_jobs/apply.hpp"
#include "engine/rule_jobs/scan.hpp"
#include "engine/rules/rule_actions.hpp"

namespace velmor {
namespace {

// Counted on the steady clock from when each account's scan was recorded, so with several accounts
// the first previews expire first.
constexpr auto kPreviewLifetime = std::chrono::minutes(30);

/// Tells, among the stored reports, that a job could not look at an account.
RuleManualReport failed_scan_report(const RuleJobSnapshot& job, const std::string& account_id, const EngineError& error,
                                    const std::string& now) {
  RuleManualReport report;
  report.run_id = random_uuid();
  report.account_id = account_id;
  report.folder = kInbox;
  report.started_at = report.finished_at = now;
  report.rule_id = job.rule_id;
  report.rule_name = job.rule_name;
  report.errors = {error.message};
  return report;
}

}  // namespace

Result<RuleJobSnapshot> RuleJobs::start(const std::optional<std::string>& rule_id) {
  RuleJobSnapshot job;
  job.job_id = random_uuid();
  // Read even for a job of every rule: one that could not read them would only fail on each account in turn.
  VELMOR_TRY(const auto rules, services_.store.load_rules());
  // Stays empty for a job over all the rules; the filter below then keeps every account.
  std::optional<Rule> rule;
  if (rule_id) {
    VELMOR_TRY(rule, find_rule(rules, *rule_id));
    job.rule_id = rule_id;
    job.rule_name = rule->name;
  }
  VELMOR_TRY(auto accounts, services_.accounts.accounts_snapshot());
  std::erase_if(accounts, [&](const auto& account) { return rule && !rule_applies_to_account(*rule, account.id); });
  if (accounts.empty()) return fail("rules_not_applicable", "Aucun compte n’est concerné par cette opération.");

  // Taken last, after the checks that can fail, so a refused start leaves a settled job and its
  // previews in place.
  VELMOR_CHECK(occupy_slot(job));
  events_.emit(Event::RuleJobChanged, job);
  // The task gets its own copies, since it outlives this call. It also keeps `this`, so the object
  // must outlive the task.
  tasks_.spawn([this, job, accounts = std::move(accounts)] { scan_rule_job(job, accounts); });
  return job;
}

Result<> RuleJobs::occupy_slot(const RuleJobSnapshot& job) {
  const std::scoped_lock lock(slot_lock_);
  if (rule_job_ && rule_job_->shown.is_busy()) {
    const auto& name = rule_job_->shown.rule_name;
    return fail("rules_busy", fmt::format("Un traitement est déjà en cours sur {} : attendez sa fin ou arrêtez-le.",
                                          name ? fmt::format("« {} »", *name) : "les règles actives"));
  }
  // The old job goes with its previews and its stop source, so a stop asked of it cannot reach the
  // new one.
  rule_job_.emplace().shown = job;
  return {};
}

void RuleJobs::scan_rule_job(const RuleJobSnapshot& job, const AccountList& accounts) {
  const ManualRun run = manual_run();
  for (const AccountConfig& account : accounts) {
    // Previews already stored stay in the slot after a stop, but the phase set below keeps them
    // from being applied.
    if (run.cancel.stop_requested()) break;
    record_scan(job, account, scan_account(run, manual_progress_, account.id, job.rule_id));
  }
  // The phase is chosen under the lock that `cancel_rule_job` also takes. A stop that gets in
  // first gives `Cancelled`, even if the last account was already scanned; one that comes later
  // finds the job settled and does nothing.
  change_job_and_tell([](RuleJob& busy) {
    busy.shown.progress.reset();
    busy.shown.phase = busy.cancel.stop_requested() ? RuleJobPhase::Cancelled : RuleJobPhase::Ready;
  });
}

void RuleJobs::record_scan(const RuleJobSnapshot& job, const AccountConfig& account, Result<RulePlan> outcome) {
  if (outcome) {
    change_job([&](RuleJob& busy) {
      // Counted before the next line moves the plan away. Accounts with 3 and 4 executable
      // messages show 7.
      busy.shown.executable += outcome->executable();
      busy.previews.push_back({std::make_shared<const RulePlan>(*std::move(outcome)), services_.clocks.steady()});
    });
    return;
  }
  // The code sorts the failure: a read-only account is listed apart, the three codes tested below
  // leave no trace, and the rest give both an error line and a stored report.
  const EngineError& error = outcome.error();
  if (error.code == "read_only") {
    change_job([&](RuleJob& busy) { busy.shown.read_only.push_back(account.id); });
  } else if (error.code != "rules_none" && error.code != "rules_not_applicable" && error.code != "cancelled") {
    const std::string line = fmt::format("{} : {}", account.display_name, error.message);
    change_job([&](RuleJob& busy) { busy.shown.errors.push_back(line); });
    services_.store.save_manual_report(failed_scan_report(job, account.id, error, services_.now()));
  }
}

Result<> RuleJobs::apply(std::string_view job_id) {
  VELMOR_TRY(auto entries, begin_apply(job_id));
  events_.emit(Event::RuleJobChanged, current_job_snapshot());
  // The lambda is `mutable` so that the entries, and the claims in them, can be moved on rather
  // than copied.
  tasks_.spawn([this, entries = std::move(entries)]() mutable { apply_rule_job(std::move(entries)); });
  return {};
}

Result<std::vector<RuleJobs::ApplyEntry>> RuleJobs::begin_apply(std::string_view job_id) {
  // One lock covers the check and the change of phase, so of two calls with the same id the second
  // finds `Applying` and is refused.
  const std::scoped_lock lock(slot_lock_);
  if (!rule_job_ || rule_job_->shown.job_id != job_id) {
    return fail("plan_expired", "Ce résumé n’est plus valable. Relancez l’analyse.");
  }
  RuleJobSnapshot& job = rule_job_->shown;
  if (job.phase != RuleJobPhase::Ready) return fail("rules_busy", "Ce traitement a déjà été lancé.");

  std::vector<ApplyEntry> entries;
  std::vector<EngineError> refusals;
  for (const PreviewEntry& preview : rule_job_->previews) {
    // A plan with nothing to do takes no claim and cannot add a refusal.
    if (preview.plan->executable() == 0) continue;
    if (auto entry = accept(preview)) {
      entries.push_back(*std::move(entry));
    } else {
      refusals.push_back(entry.error());
    }
  }
  // One accepted preview is enough. With three previews of which one has expired, two are applied
  // and the third's refusal joins the job's errors. With none accepted the phase stays `Ready`.
  if (entries.empty()) {
    return fail(refusals.empty() ? invalid_configuration("Il n’y a rien à appliquer.") : refusals.front());
  }
  for (const EngineError& refusal : refusals) job.errors.push_back(refusal.message);
  job.phase = RuleJobPhase::Applying;
  return entries;
}

Result<RuleJobs::ApplyEntry> RuleJobs::accept(const PreviewEntry& preview) {
  const std::string& account_id = preview.plan->account_id;
  VELMOR_CHECK(services_.accounts.ensure_writable_account(account_id));
  VELMOR_TRY(auto claim, manual_progress_.claim_manual_progress(account_id, ManualPhase::Apply));
  // A preview aged exactly 30 minutes is already refused.
  if (services_.clocks.steady() - preview.stored_at >= kPreviewLifetime) {
    return fail("plan_expired",
                "Cette prévisualisation n’est plus valable. Relancez-la pour voir l’état actuel des messages.");
  }
  return ApplyEntry{preview.plan, std::move(claim)};
}

void RuleJobs::apply_rule_job(std::vector<ApplyEntry> entries) {
  const ManualRun run = manual_run();
  // The loop does not test for a stop: `run` carries the token into each apply, and each entry
  // still gets its report and events.
  for (ApplyEntry& entry : entries) {
    const RuleManualReport report = apply_rule_plan(run, automatic_, *entry.plan);
    // Given up as soon as this account is finished, instead of holding it while the next ones are
    // applied.
    entry.claim.reset();
    events_.emit(Event::RulesRunFinished, report);
    events_.emit(Event::RulesApplied, report.account_id);
    change_job_and_tell([&](RuleJob& busy) { busy.shown.reports.push_back(report); });
  }
  // Once this is done the job counts as settled and the slot may be emptied or refilled, so the
  // loop below works from `entries` alone. Their shared pointers keep the plans alive after
  // `previews` is cleared.
  change_job_and_tell([](RuleJob& busy) {
    busy.shown.progress.reset();
    busy.shown.phase = RuleJobPhase::Done;
    busy.previews.clear();
  });
  // Mail may have arrived meanwhile. The run keeps its own status and journals its own failure.
  for (const ApplyEntry& entry : entries) {
    (void)automatic_.run_rules_for_account(entry.plan->account_id);
    events_.emit(Event::MailChanged, entry.plan->account_id);
  }
}

void RuleJobs::cancel_rule_job() {
  const std::scoped_lock lock(slot_lock_);
  // A stop asked of a `Ready` job is dropped. The apply uses the same stop source as the scan, so
  // it would otherwise start already cancelled.
  if (rule_job_ && rule_job_->shown.is_busy()) rule_job_->cancel.request_stop();
}

void RuleJobs::dismiss() {
  {
    // The inner block frees the lock before `current_job_snapshot` takes it again; the mutex is
    // not recursive.
    const std::scoped_lock lock(slot_lock_);
    if (rule_job_ && !rule_job_->shown.is_busy()) rule_job_.reset();
  }
  events_.emit(Event::RuleJobChanged, current_job_snapshot());
}

std::optional<RuleJobSnapshot> RuleJobs::current_job_snapshot() const {
  const std::scoped_lock lock(slot_lock_);
  return rule_job_ ? std::optional(rule_job_->shown) : std::nullopt;
}

std::vector<RulePlan> RuleJobs::plans() const {
  const std::scoped_lock lock(slot_lock_);
  std::vector<RulePlan> plans;
  if (!rule_job_) return plans;
  for (const PreviewEntry& preview : rule_job_->previews) plans.push_back(*preview.plan);
  return plans;
}

bool RuleJobs::rule_job_blocks_quit() const {
  const std::scoped_lock lock(slot_lock_);
  return rule_job_ && rule_job_->shown.is_busy();
}

ManualRun RuleJobs::manual_run() {
  // The callback takes the slot's lock itself, so it must not be called with that lock held.
  const auto report_progress = [this](const ManualProgress& progress) {
    manual_progress_.update_manual_progress(progress);
    change_job_and_tell([&](RuleJob& busy) { busy.shown.progress = progress; });
  };
  const std::scoped_lock lock(slot_lock_);
  // The token shares its state with the job's stop source, so a later cancel reaches the run. An
  // empty slot would make `value()` throw; a busy job cannot be removed.
  return {services_, rule_job_.value().cancel.get_token(), report_progress};
}

// The copy is taken under the same lock as the change, so an event shows exactly that state.
// `change` must not call a method that locks the slot, or it would deadlock.
RuleJobSnapshot RuleJobs::change_job(const std::function<void(RuleJob&)>& change) {
  const std::scoped_lock lock(slot_lock_);
  change(rule_job_.value());
  return rule_job_->shown;
}

void RuleJobs::change_job_and_tell(const std::function<void(RuleJob&)>& change) {
  events_.emit(Event::RuleJobChanged, change_job(change));
}

}  // namespace velmor
