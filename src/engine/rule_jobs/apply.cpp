/*
 * Carries out a previewed plan on one account's inbox and accounts for it in a report. The plan's
 * executable items go to the server in chunks, and the outcome of each chunk feeds the report's
 * counters, the history and the inbox mark, in that order. A cancel or a lost connection ends the
 * run early, and what was not reached shows up as skipped. The report is saved however the run
 * ended.
 */
#include "engine/rule_jobs/apply.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/uuid.hpp"
#include "engine/rule_jobs/chunk.hpp"

namespace velmor {
namespace {

constexpr std::size_t kChunkSize = 25;

// Keeps the order of first appearance, which a set would lose.
void add_once(std::vector<std::string>& texts, const std::string& text) {
  if (std::ranges::find(texts, text) == texts.end()) texts.push_back(text);
}

// Copies the preview's figures, so that the report stands without the plan. `concerned` is the
// number from which the skipped messages are later worked out.
RuleManualReport start_report(const RulePlan& plan, std::string now) {
  RuleManualReport report;
  report.run_id = random_uuid();
  report.account_id = plan.account_id;
  report.folder = plan.folder;
  report.started_at = std::move(now);
  report.rule_id = plan.rule_id;
  report.rule_name = plan.rule_name;
  report.scanned = plan.scanned;
  report.matched = plan.matched;
  report.concerned = plan.executable();
  report.already_done = plan.already_done;
  report.already_handled = plan.already_handled;
  report.errors = plan.errors;
  report.notes = plan.notes;
  for (const PlanItem& item : plan.items) {
    for (const PlannedRule& rule : item.rules) {
      for (const std::string& reason : rule.blocked) add_once(report.blocked, reason);
    }
  }
  return report;
}

bool did_something(const ItemResult& message) {
  return std::ranges::any_of(message.labels, [](const auto& labels) { return !labels.empty(); });
}

// The mark knows messages by their message id, so one without an id cannot be recorded, whatever
// was done to it.
bool leaves_a_trace(const ItemResult& message) { return message.item->message_id && did_something(message); }

// The caller must have checked `leaves_a_trace`: without a message id, `value()` throws. The id
// joins `handled` even when some rule is incomplete; the loop then decides for each rule on its
// own.
void record_in_mark(InboxMark& mark, const ItemResult& message) {
  const std::string& message_id = message.item->message_id.value();
  mark.handled.push_bounded_id(message_id);
  for (std::size_t index = 0; index < message.labels.size(); ++index) {
    const PlannedRule& rule = message.item->rules[index];
    // With an action still to do, failed or not even planned, the next preview must offer the message again.
    const bool whole = !message.failure && rule.blocked.empty() && message.labels[index].size() == rule.actions.size();
    // A rule without actions must be left out here, since `back()` on an empty list is undefined.
    if (!whole || rule.actions.empty()) continue;
    // The last action alone decides: a rule that marks as read and then moves is recorded as
    // moved.
    const Placement placement = rule.actions.back().target_path ? Placement::Moved : Placement::Stayed;
    record_rule_handled(mark, rule.handled_key, message_id, placement);
  }
}

class PlanApply {
 public:
  PlanApply(const ManualRun& run, AutomaticRules& automatic, const RulePlan& plan)
      : run_(run),
        services_(run.services),
        automatic_(automatic),
        plan_(plan),
        inbox_(services_, plan.account_id),
        report_(start_report(plan, services_.now())) {}

  // Can be called once, on a temporary, because it moves the report out.
  RuleManualReport run() && {
    if (const auto position = inbox_.position(); !position) {
      // The inbox could not be read, so no message is touched and all those concerned end up as
      // skipped.
      report_.errors.push_back(position.error().message);
    } else if (position->uid_validity != plan_.uid_validity) {
      // UIDs name the same messages only while the folder's UIDVALIDITY stays the same. After a
      // change, the plan's UIDs could point to other messages.
      report_.errors.emplace_back(
          "Le serveur a renuméroté ce dossier depuis la prévisualisation : rien n’a été modifié. Relancez la "
          "prévisualisation.");
    } else {
      apply_in_chunks();
    }
    // With 60 messages concerned and a cancel after a first chunk of 23 done and 2 failed, 35 are
    // skipped. A message with neither a label nor a failure also falls in here.
    report_.skipped = report_.concerned - report_.messages_ok - report_.messages_failed;
    report_.rules_applied = applied_rules_.size();
    report_.finished_at = services_.now();
    return std::move(report_);
  }

 private:
  void apply_in_chunks() {
    // The pointers lead into the plan, which outlives the run.
    std::vector<const PlanItem*> items;
    for (const PlanItem& item : plan_.items) {
      if (item.is_executable()) items.push_back(&item);
    }
    for (std::size_t done = 0; done < items.size();) {
      // Looked at before each chunk, so a cancel that arrives during the last one leaves the
      // report as not cancelled.
      report_.cancelled = run_.cancel.stop_requested();
      if (report_.cancelled) return;
      const auto chunk = std::span(items).subspan(done, std::min(kChunkSize, items.size() - done));
      const bool connected = apply_and_record(chunk);
      done += chunk.size();
      // The chunk has released the account's lock by now, so the callback runs without it. A chunk
      // that lost its connection still counts as done in the progress.
      run_.report_progress({plan_.account_id, ManualPhase::Apply, done, items.size()});
      if (!connected) return;
    }
  }

  /// False when the connection failed.
  bool apply_and_record(std::span<const PlanItem* const> items) {
    const auto lock = automatic_.account_rules_lock(plan_.account_id);
    const ChunkResult chunk = apply_chunk(inbox_, items);
    for (const std::string& error : chunk.errors) {
      // The list is capped and without duplicates; the failed messages are still counted in full
      // below.
      if (report_.errors.size() < kMaxListedErrors) add_once(report_.errors, error);
    }
    if (chunk.pending_expunge) {
      add_once(report_.notes, "Le serveur retirera certains messages du dossier d’origine lors de sa prochaine purge.");
    }
    for (const ItemResult& message : chunk.items) count(message);
    services_.store.append_history(history_of(chunk));
    update_mark(chunk);
    inbox_.checkpoint();
    return !chunk.aborted;
  }

  // After a failure, what is left of each rule counts as failed, tried or not: a rule of 3 actions
  // with 1 done adds 1 to the successes and 2 to the failures. Blocked actions count in neither. A
  // message that failed halfway is a failed message only.
  void count(const ItemResult& message) {
    for (std::size_t index = 0; index < message.labels.size(); ++index) {
      const PlannedRule& rule = message.item->rules[index];
      const std::size_t done = message.labels[index].size();
      report_.actions_ok += done;
      if (done > 0) applied_rules_.insert(rule.rule_id);
      if (message.failure) report_.actions_failed += rule.actions.size() - done;
    }
    if (message.failure) {
      ++report_.messages_failed;
    } else if (did_something(message)) {
      ++report_.messages_ok;
    }
  }

  [[nodiscard]] History history_of(const ChunkResult& chunk) const {
    const std::string now = services_.now();
    History entries;
    for (const auto& [item, labels, failure] : chunk.items) {
      for (std::size_t index = 0; index < labels.size(); ++index) {
        const PlannedRule& rule = item->rules[index];
        // With a failure, each rule that had actions gets an entry, even if none was done, so that
        // the history shows what was attempted. Without one, a rule that did nothing stays out.
        if (rule.actions.empty() || (labels[index].empty() && !failure)) continue;
        entries.push_back({.at = now,
                           .rule_id = rule.rule_id,
                           .rule_name = rule.rule_name,
                           .account_id = plan_.account_id,
                           .folder = plan_.folder,
                           .uid = item->uid,
                           .subject = item->subject,
                           .sender = item->sender,
                           .actions = labels[index],
                           .status = history_status(failure),
                           .detail = failure,
                           .trigger = "manual",
                           .run_id = report_.run_id});
      }
    }
    return entries;
  }

  void update_mark(const ChunkResult& chunk) const {
    // Spares the store an update that would change nothing.
    if (std::ranges::none_of(chunk.items, leaves_a_trace)) return;
    const auto stored = services_.store.update_inbox_mark(plan_.account_id, [&](InboxMark& mark) {
      for (const ItemResult& message : chunk.items) {
        if (leaves_a_trace(message)) record_in_mark(mark, message);
      }
    });
    if (!stored) services_.warn(fmt::format("suivi des messages traités non enregistré : {}", stored.error().message));
  }

  const ManualRun& run_;
  const RuleServices& services_;
  AutomaticRules& automatic_;
  const RulePlan& plan_;
  // Members are initialised in this order, and both the inbox and the report's start time need
  // `services_` above.
  RuleInbox inbox_;
  RuleManualReport report_;
  std::set<std::string> applied_rules_;
};

}  // namespace

RuleManualReport apply_rule_plan(const ManualRun& run, AutomaticRules& automatic, const RulePlan& plan) {
  RuleManualReport report = PlanApply(run, automatic, plan).run();
  if (!report.errors.empty()) {
    run.services.warn(fmt::format("exécution manuelle {}, compte {} : {}", report.run_id, report.account_id,
                                  join(report.errors, " | ")));
  }
  run.services.store.save_manual_report(report);
  return report;
}

}  // namespace velmor
