/*
 * Works out what the rules would do to one message, without contacting the server. Matching rules
 * are added one after another, each planned against the flags that the earlier ones would leave,
 * until a move or a stopping rule ends the chain. At the end, the message becomes an item of the
 * plan, or only adds to a counter when nothing is left to do. What cannot be done is kept as a
 * reason beside the actions.
 */
#include "engine/rule_jobs/message_planner.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include <fmt/format.h>

#include "engine/folders/folder_names.hpp"
#include "engine/folders/role_folders.hpp"
#include "engine/folders/utf7.hpp"
#include "engine/rules/history.hpp"

namespace velmor {
namespace {

// In the order of `ActionType`, whose last two values are never planned.
constexpr auto kPlanLabels = std::to_array<std::string_view>({
    "Déplacer vers « {} »",
    "Archiver dans « {} »",
    "Mettre à la corbeille « {} »",
    "Marquer comme lu",
    "Marquer comme non lu",
    "Ajouter un drapeau",
    "Retirer le drapeau",
    "Marquer comme important",
    "Retirer la mention « important »",
});

// `at` throws for an action type beyond the table. Labels without a placeholder ignore the folder.
std::string plan_action_label(const RuleAction& action, std::string_view folder_label = {}) {
  return fmt::format(fmt::runtime(kPlanLabels.at(static_cast<std::size_t>(action.type))), folder_label);
}

/// The role of the folder that an archive or trash action moves to.
std::optional<FolderRole> role_of_move(ActionType type) {
  if (type == ActionType::Archive) return FolderRole::Archive;
  if (type == ActionType::Trash) return FolderRole::Trash;
  return std::nullopt;
}

// Archive and trash are found by role, other moves by the path in their argument.
const MailFolder* find_destination(const FolderList& folders, const RuleAction& action) {
  const auto role = role_of_move(action.type);
  return role ? find_selectable(folders, *role) : find_selectable(folders, action.argument);
}

std::string missing_destination(const FolderList& folders, const RuleAction& action) {
  switch (action.type) {
    case ActionType::Archive: return "Aucun dossier d’archives sur ce serveur : le message reste en place.";
    case ActionType::Trash:
      return "Aucune Corbeille sur ce serveur : le message reste en place, aucune suppression définitive n’est "
             "possible.";
    default:
      // A reason why the path is refused is more telling than a folder that was not found, so it
      // is tried first.
      if (const auto refused = ensure_mailbox(folders, action.argument, MailboxUse::RuleFolder); !refused) {
        return refused.error().message + " Le message reste en place.";
      }
      return fmt::format("Dossier « {} » introuvable sur ce compte : le message reste en place.",
                         decode_modified_utf7(action.argument));
  }
}

}  // namespace

MessagePlanner::MessagePlanner(const PlanningFacts& facts, const MessageSummary& summary)
    : facts_(facts), summary_(summary), flags_(summary) {}

// Answers whether later rules may still be added.
bool MessagePlanner::add_match(const PreparedRule& rule) {
  matched_any_ = true;
  if (was_handled(rule)) {
    handled_any_ = true;
    // A stopping rule still stops when it was handled before; otherwise later rules would reach a
    // message that it had kept from them.
    return !rule.rule.stop_after;
  }
  PlannedRule planned{rule.rule.id, rule.rule.name, {}, {}, rule.handled_key};
  bool moves = false;
  for (const RuleAction& action : rule.actions) {
    if (const auto change = flag_change_of(action)) {
      plan_flag(action, *change, planned);
    } else if (is_move(action.type)) {
      // `plan_move` stands on the left so that it runs even after an earlier move; the other way
      // round, `||` would skip it.
      moves = plan_move(action, planned) || moves;
    } else {
      planned.blocked.emplace_back(kActionUnavailable);
    }
  }
  // A rule whose flags are all in place already leaves nothing here, and the message may then
  // count as already done.
  if (!planned.actions.empty() || !planned.blocked.empty()) rules_.push_back(std::move(planned));
  // A blocked move does not count as one, so the rules that follow still get the message.
  return !moves && !rule.rule.stop_after;
}

void MessagePlanner::add_to(RulePlan& plan) && {
  if (!matched_any_) return;
  ++plan.matched;
  if (rules_.empty()) {
    // One handled rule is enough: if another matched but had nothing to change, the message still
    // counts as already handled.
    ++(handled_any_ ? plan.already_handled : plan.already_done);
    return;
  }
  plan.items.push_back({.uid = summary_.uid,
                        .subject = summary_.subject,
                        .sender = sender_label(summary_.from_name, summary_.from_address),
                        .date = summary_.date,
                        .rules = std::move(rules_),
                        .message_id = summary_.message_id});
}

bool MessagePlanner::was_handled(const PreparedRule& rule) const {
  // Without a message id there is nothing to look up, so the rule is planned again.
  if (!summary_.message_id) return false;
  const std::string& id = *summary_.message_id;
  // A message that a rule once moved is in the inbox because the user brought it back: no rule moves it again.
  const bool came_back = facts_.mark.moved.contains(id) || facts_.mark.legacy_handled.contains(id);
  // A message that came back is spared the whole of a rule that moves, its flag changes included.
  // Rules that only change flags still apply.
  return is_rule_handled(facts_.mark, rule.handled_key, id) ||
         (came_back && std::ranges::any_of(rule.actions, is_move, &RuleAction::type));
}

void MessagePlanner::plan_flag(const RuleAction& action, FlagChange change, PlannedRule& planned) {
  // Tried on a copy first: if one rule marks an unread message as read, a second that does the
  // same plans nothing, while one that marks it unread does. The copy is kept only once the change
  // is planned, so a blocked change does not mislead later rules.
  MessageFlags changed = flags_;
  changed.apply(change);
  if (changed == flags_) return;
  // Comes after the comparison, so a message that already has the wanted state is not reported as
  // blocked.
  if (change.flag == MailFlag::Important && !facts_.keywords) {
    planned.blocked.emplace_back("Ce serveur n’accepte pas la mention « important » sur ce dossier.");
    return;
  }
  planned.actions.push_back({action, plan_action_label(action), std::nullopt});
  flags_ = std::move(changed);
}

bool MessagePlanner::plan_move(const RuleAction& action, PlannedRule& planned) const {
  const MailFolder* folder = find_destination(facts_.folders, action);
  if (folder == nullptr) {
    // The apply makes a missing archive or trash, as every move to them does.
    const auto role = role_of_move(action.type);
    // Only a role gives a path for a folder yet to be made; a plain move to an unknown folder is
    // blocked.
    const auto made = role ? new_role_folder_path(facts_.folders, *role) : std::nullopt;
    if (!made) {
      planned.blocked.push_back(missing_destination(facts_.folders, action));
      return false;
    }
    planned.actions.push_back({action, plan_action_label(action, folder_role_label(*role).value_or("")), made});
    return true;
  }
  // A move to the inbox needs no action, as the message is there already, but it still counts as a
  // move and ends the chain.
  if (!is_inbox(folder->path))
    planned.actions.push_back({action, plan_action_label(action, folder->label), folder->path});
  return true;
}

}  // namespace velmor
