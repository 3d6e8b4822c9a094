/*
 * Turns the plan of a few messages into as few server commands as their order allows. The planned
 * actions become steps, steps that one command can serve are grouped, and the result of each
 * command is written back through the steps into the messages they came from. Flags go first, in
 * passes, and moves follow. A failure recorded on a message empties its later step lists, which is
 * how it drops out of the rest.
 */
#include "engine/rule_jobs/chunk.hpp"

#include <algorithm>
#include <cstddef>
#include <ranges>

#include <fmt/format.h>

#include "engine/rules/history.hpp"

namespace velmor {
namespace {

/// One planned action on one message.
struct Step {
  // Points into `ChunkResult::items`, which must not grow once steps exist, or the pointer would
  // dangle.
  ItemResult* message;
  std::size_t rule_index;
  const PlannedAction* planned;

  [[nodiscard]] Uid uid() const { return message->item->uid; }
  void succeed() const { message->labels[rule_index].push_back(history_action_label(planned->action)); }
};

using Steps = std::vector<Step>;

// A planned action is a move exactly when it has a target path.
enum class StepKind { Flag, Move };

/// Empty for a message that has failed.
Steps steps_of(ItemResult& message, StepKind kind) {
  Steps steps;
  for (std::size_t index = 0; index < message.item->rules.size() && !message.failure; ++index) {
    for (const PlannedAction& planned : message.item->rules[index].actions) {
      if (planned.target_path.has_value() == (kind == StepKind::Move)) steps.push_back({&message, index, &planned});
    }
  }
  return steps;
}

/// Joins the steps that one command can do, in their order of first appearance.
void add_to_group(std::vector<Steps>& groups, const Step& step) {
  const auto group = std::ranges::find_if(groups, [&](const Steps& steps) {
    const PlannedAction& first = *steps.front().planned;
    // Moves are joined by destination, whatever their action: an archive and a plain move to the
    // same path share one command, which is built from the first. Flag changes are joined when
    // their actions are equal.
    return first.target_path ? first.target_path == step.planned->target_path : first.action == step.planned->action;
  });
  (group == groups.end() ? groups.emplace_back() : *group).push_back(step);
}

UidList uids_of(const Steps& steps) {
  const auto uids = std::views::transform(steps, &Step::uid);
  return {uids.begin(), uids.end()};
}

// One failed command fails all the messages in its group. Only a connection error aborts the
// chunk; after a refusal, other groups still get their turn.
void fail_group(ChunkResult& chunk, const Steps& steps, const EngineError& error) {
  chunk.aborted = chunk.aborted || is_connection_error(error.code);
  chunk.errors.push_back(error.message);
  for (const Step& step : steps) step.message->failure = error.message;
}

void change_flag(RuleInbox& inbox, ChunkResult& chunk, const Steps& steps) {
  const auto changed = inbox.set_message_flag(uids_of(steps), flag_change_of(steps.front().planned->action).value());
  if (!changed) return fail_group(chunk, steps, changed.error());
  std::ranges::for_each(steps, &Step::succeed);
}

/// Pass n takes each message's n-th change, so that two changes of one flag on a message keep their order.
void change_flags(RuleInbox& inbox, ChunkResult& chunk) {
  // With A to be read then flagged and B to be flagged, pass 0 reads A and flags B, and pass 1
  // flags A. The steps are listed anew in each pass, so a message that failed in one is absent
  // from the next.
  for (std::size_t pass = 0; !chunk.aborted; ++pass) {
    std::vector<Steps> groups;
    for (ItemResult& message : chunk.items) {
      if (const Steps steps = steps_of(message, StepKind::Flag); pass < steps.size()) add_to_group(groups, steps[pass]);
    }
    if (groups.empty()) return;
    for (const Steps& steps : groups) change_flag(inbox, chunk, steps);
  }
}

EngineError move_error(EngineError error) {
  if (is_connection_error(error.code)) {
    // When the connection drops, the server may have moved the messages before its answer was
    // lost, so the error must not claim that nothing happened.
    error.message = fmt::format("{} Le déplacement a pu aboutir : vérifiez le dossier de destination.", error.message);
  }
  return error;
}

/// An archive or trash goes by its role, so that the folder that the plan counted on is made if it is still missing.
void move_group(RuleInbox& inbox, ChunkResult& chunk, const Steps& steps) {
  const auto outcome = inbox.move_messages(uids_of(steps), move_target_of(steps.front().planned->action).value());
  if (!outcome) return fail_group(chunk, steps, move_error(outcome.error()));
  chunk.pending_expunge = chunk.pending_expunge || outcome->pending_expunge;
  if (outcome->error) chunk.errors.push_back(*outcome->error);
  // One move can end differently for each message. The binary searches need `moved` and `missing`
  // in ascending order; a UID in neither was refused.
  for (const Step& step : steps) {
    if (std::ranges::binary_search(outcome->moved, step.uid())) {
      step.succeed();
    } else if (std::ranges::binary_search(outcome->missing, step.uid())) {
      step.message->failure = "Message déjà absent du dossier : aucune action.";
    } else {
      step.message->failure = move_refusal(*outcome);
    }
  }
}

void move_all(RuleInbox& inbox, ChunkResult& chunk) {
  std::vector<Steps> groups;
  for (ItemResult& message : chunk.items) {
    // Listed after the flag changes, so a message whose flag change failed is not moved.
    for (const Step& step : steps_of(message, StepKind::Move)) add_to_group(groups, step);
  }
  for (const Steps& steps : groups) move_group(inbox, chunk, steps);
}

}  // namespace

ChunkResult apply_chunk(RuleInbox& inbox, std::span<const PlanItem* const> items) {
  ChunkResult chunk;
  for (const PlanItem* item : items) {
    // One empty list of labels per rule, so that a rule's index is valid in `labels` even if
    // nothing gets done.
    chunk.items.push_back({item, std::vector<std::vector<std::string>>(item->rules.size()), std::nullopt});
  }
  change_flags(inbox, chunk);
  // Moves come last because a message that has left the folder can no longer be reached there by
  // its UID.
  if (!chunk.aborted) move_all(inbox, chunk);
  return chunk;
}

}  // namespace velmor
