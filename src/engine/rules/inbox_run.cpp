/*
 * Applies an account's rules to the mail above a stored UID threshold. The entry function compares
 * the stored mark with the state of the inbox, then returns at once, puts the threshold at the
 * top, or hands the mark to an `InboxRun`. That object takes each message through the prepared
 * rules in order, and a `Next` value passed back up tells whether another rule, another message or
 * another run follows. Its working mark and pending history collect the results and go to the
 * store batch by batch.
 */
#include "engine/rules/inbox_run.hpp"

#include <algorithm>
#include <utility>

#include "engine/errors.hpp"
#include "engine/rules/prepared_rule.hpp"
#include "engine/rules/rule_inbox.hpp"

namespace velmor {
namespace {

constexpr std::size_t kBatchSize = 200;
// Five batches of 200 make the limit of 1,000 messages a run.
constexpr int kMaxBatches = 5;

/// Where the run goes after one rule on one message.
enum class Next { Rule, Message, NextRun };

/// What one rule's actions did to one message.
struct RuleWork {
  // Filled while the actions succeed, so that after a failure the history can still tell what was
  // done before it.
  std::vector<std::string> labels;
  Placement placement = Placement::Stayed;
};

bool came_before(const MessageSummary& summary, const Rule& rule) {
  // A time that is absent or does not parse holds nothing back: the rule then applies. So does it
  // to a message that arrived at the very moment the rule became active.
  const auto since = parse_rfc3339(rule.active_since.value_or(""));
  const auto arrived = parse_rfc3339(summary.internal_date.value_or(summary.date));
  return since && arrived && *arrived < *since;
}

Result<Placement> move_message_for_rule(RuleInbox& inbox, Uid uid, const MoveTarget& target) {
  VELMOR_TRY(const auto outcome, inbox.move_messages({uid}, target));
  // With a single UID in the request, one failed entry means that this message was refused.
  if (outcome.error || !outcome.failed.empty()) return fail("server_refused", move_refusal(outcome));
  return outcome.moved.empty() ? Placement::Stayed : Placement::Moved;
}

/// Stops at the first action that fails.
Result<> carry_out(RuleInbox& inbox, std::span<const RuleAction> actions, Uid uid, RuleWork& work) {
  for (const RuleAction& action : actions) {
    if (const auto change = flag_change_of(action)) {
      VELMOR_CHECK(inbox.set_message_flag({uid}, *change));
    } else if (const auto target = move_target_of(action)) {
      VELMOR_TRY(work.placement, move_message_for_rule(inbox, uid, *target));
      // The message had left already, or is where it should be: no failure, but no move to tell of either.
      if (work.placement == Placement::Stayed) continue;
    } else {
      // An action that is neither a flag change nor a move fails the rule, and so shows up in the
      // history instead of being passed over.
      return fail(invalid_configuration(std::string(kActionUnavailable)));
    }
    work.labels.push_back(history_action_label(action));
  }
  return {};
}

/// Takes the new messages in batches. The history and the mark are stored once a batch.
class InboxRun {
 public:
  InboxRun(const RuleServices& services, RuleInbox& inbox, std::vector<PreparedRule> rules, InboxMark mark)
      : services_(services), inbox_(inbox), rules_(std::move(rules)), mark_(std::move(mark)) {}

  Result<RuleRunOutcome> run() {
    for (int count = 0; count < kMaxBatches; ++count) {
      VELMOR_TRY(const auto batch, inbox_.fetch_new_headers(kBatchSize, mark_.last_uid));
      // Stops at the first message left unfinished, and those after it stay untouched. The
      // summaries must come in ascending order of UID, because `process` sets the threshold to
      // each in turn.
      const bool finished = std::ranges::all_of(batch.summaries, [&](const auto& each) { return process(each); });
      // Also passes the UIDs for which the server returned nothing.
      if (finished) mark_.last_uid = std::max(mark_.last_uid, batch.top);
      // The exchange empties the buffer, so that the next batch does not store these entries
      // again.
      services_.store.append_history(std::exchange(history_, {}));
      // Also done after an outage, to keep what was finished before it. If storing fails, the run
      // ends with that error and its counts are not returned.
      VELMOR_CHECK(services_.store.store_inbox_mark(inbox_.account_id(), mark_));
      inbox_.checkpoint();
      // An outage still ends in a normal outcome, with its message in `errors`.
      if (!finished || !batch.more) break;
    }
    return outcome_;
  }

 private:
  /// False when an outage left the message unfinished.
  bool process(const MessageSummary& summary) {
    ++outcome_.scanned;
    // A message without a Message-ID cannot be recognised here. For it, the threshold alone
    // prevents a second pass.
    const bool handled = summary.message_id && mark_.handled.contains(*summary.message_id);
    if (!handled && try_rules(summary) == Next::NextRun) return false;
    // Set only once the message is finished. If 11 succeeds and an outage hits 12, the threshold
    // stays at 11 and the next run begins with 12.
    mark_.last_uid = summary.uid;
    return true;
  }

  Next try_rules(const MessageSummary& summary) {
    // One context for all the rules, so that the texts of a field are folded once a message.
    MatchContext message(summary);
    Next next = Next::Rule;
    for (auto rule = rules_.begin(); rule != rules_.end() && next == Next::Rule; ++rule) {
      next = try_rule(*rule, message);
    }
    const auto applied = [&](const PreparedRule& rule) { return has_handled(rule, summary); };
    // After an outage the message must not be listed as handled, or the next run would skip the
    // rules still to come. A message on which no rule succeeded is not listed either.
    if (next != Next::NextRun && std::ranges::any_of(rules_, applied)) {
      // `value()` cannot throw: `has_handled` is true only for a message with an id.
      mark_.handled.push_bounded_id(summary.message_id.value());
    }
    return next;
  }

  Next try_rule(const PreparedRule& rule, MatchContext& message) {
    const MessageSummary& summary = message.summary();
    if (came_before(summary, rule.rule)) return Next::Rule;
    // An outage stopped the last run on this message, after this rule was done with it.
    if (has_handled(rule, summary)) return rule.rule.stop_after ? Next::Message : Next::Rule;

    const auto matches = inbox_.evaluate_rule_with_body(rule.matcher, message);
    if (matches) return *matches ? apply(rule, summary) : Next::Rule;
    // The message is gone, so the other rules have nothing to work on. This counts as no failure
    // and leaves no history entry.
    if (matches.error().code == "not_found") return Next::Message;
    if (!survive(matches.error())) return Next::NextRun;
    // The rule could not be evaluated: the entry has no actions, and the next rule gets its turn.
    add_history_entry(rule.rule, summary, {}, matches.error().message);
    return Next::Rule;
  }

  Next apply(const PreparedRule& rule, const MessageSummary& summary) {
    RuleWork work;
    const auto done = carry_out(inbox_, rule.actions, summary.uid, work);
    // Written for every result, an outage included, with the labels of the actions done before it.
    add_history_entry(rule.rule, summary, std::move(work.labels),
                      done ? std::nullopt : std::optional(done.error().message));
    if (done) {
      ++outcome_.applied;
      // Recorded at once for this rule, so that if a later rule meets an outage, the next run does
      // not repeat this one. A rule that failed without an outage is not recorded, yet the
      // threshold still passes the message, so it is not retried under this UID.
      if (summary.message_id) record_rule_handled(mark_, rule.handled_key, *summary.message_id, work.placement);
    } else if (!survive(done.error())) {
      return Next::NextRun;
    }
    // A move ends the work on the message even if a later action of the rule failed, because the
    // UID is no longer in the inbox. `stop_after` also holds for a rule that failed.
    return work.placement == Placement::Moved || rule.rule.stop_after ? Next::Message : Next::Rule;
  }

  [[nodiscard]] bool has_handled(const PreparedRule& rule, const MessageSummary& summary) const {
    return summary.message_id && is_rule_handled(mark_, rule.handled_key, *summary.message_id);
  }

  /// Notes the error. False when it is an outage, which ends the run and is no rule's failure.
  bool survive(const EngineError& error) {
    // Added before the check, so that an outage is reported in `errors` without being counted in
    // `failed`.
    outcome_.errors.push_back(error.message);
    if (is_connection_error(error.code)) return false;
    ++outcome_.failed;
    return true;
  }

  void add_history_entry(const Rule& rule, const MessageSummary& summary, std::vector<std::string> labels,
                         const std::optional<std::string>& failure) {
    history_.push_back({.at = services_.now(),
                        .rule_id = rule.id,
                        .rule_name = rule.name,
                        .account_id = inbox_.account_id(),
                        .folder = std::string(kInbox),
                        .uid = summary.uid,
                        .subject = summary.subject,
                        .sender = sender_label(summary.from_name, summary.from_address),
                        .actions = std::move(labels),
                        .status = history_status(failure),
                        .detail = failure,
                        .trigger = "auto",
                        .run_id = std::nullopt});
  }

  const RuleServices& services_;
  RuleInbox& inbox_;
  const std::vector<PreparedRule> rules_;
  // A working copy: changes last only once `run` has stored them.
  InboxMark mark_;
  History history_;
  RuleRunOutcome outcome_;
};

/// Puts the threshold at the top of the inbox: no automatic run will touch what is there now.
Result<RuleRunOutcome> spare_present_mail(RulesStore& store, const std::string& account_id, FolderMark position) {
  // Changes these three fields and leaves the lists of handled messages as they are.
  VELMOR_CHECK(store.update_inbox_mark(account_id, [&](InboxMark& mark) {
    mark.uid_validity = position.uid_validity;
    mark.last_uid = position.top;
    mark.reseed = false;
  }));
  return RuleRunOutcome{};
}

}  // namespace

Result<RuleRunOutcome> run_rules_on_inbox(const RuleServices& services, const AccountConfig& account,
                                          const RuleList& rules) {
  RuleInbox inbox(services, account.id);
  VELMOR_TRY(const auto position, inbox.position());
  VELMOR_TRY(auto mark, services.store.load_inbox_mark(account.id));
  // UIDs mean something only under the same UIDVALIDITY. If it has changed, the old threshold says
  // nothing about the present messages and must be set anew.
  const bool seeded = mark && mark->uid_validity == position.uid_validity && !mark->reseed;
  // Nothing lies above the threshold, for instance when both are 120, so nothing is fetched or
  // stored.
  if (seeded && mark->last_uid >= position.top) return RuleRunOutcome{};
  // Without rules the threshold still moves up, so that a rule added later does not reach back to
  // the mail that came in the meantime.
  if (!seeded || rules.empty()) return spare_present_mail(services.store, account.id, position);
  return InboxRun(services, inbox, prepare_rules(rules, account), *std::move(mark)).run();
}

}  // namespace velmor
