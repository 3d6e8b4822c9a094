/*
 * Checks the `MoveTo` folders of a rule list against the known folder listings and stops at the
 * first refusal. Each folder that the stored rule of the same id does not already use is looked up
 * in the accounts that the rule concerns. `Archive` and `Trash` carry no path and are skipped.
 */
#include "engine/rules/rule_destinations.hpp"

#include <algorithm>
#include <ranges>

#include "engine/folders/folder_names.hpp"

namespace velmor {
namespace {

bool moves_into(const Rule& rule, std::string_view path) {
  return std::ranges::any_of(rule.actions, [&](const RuleAction& action) {
    return action.type == ActionType::MoveTo && action.argument == path;
  });
}

/// One account with a mailbox of that path is enough: on the others, the run notes the failure.
Result<> check_destination(const Rule& rule, std::string_view path, std::span<const AccountFolders> listings) {
  // Not const, because a filter view can only be iterated through a non-const object.
  auto concerned = listings | std::views::filter([&](const AccountFolders& each) {
                     return rule_applies_to_account(rule, each.account_id);
                   });
  const auto holds_mail = [&](const AccountFolders& each) { return find_selectable(each.folders, path) != nullptr; };
  if (std::ranges::any_of(concerned, holds_mail)) return {};
  // Reached when no concerned account has the folder; the first one that `ensure_mailbox` refuses
  // supplies the error. With no concerned listing the loop does not run, and the rule passes.
  for (const AccountFolders& each : concerned) VELMOR_CHECK(ensure_mailbox(each.folders, path, MailboxUse::RuleFolder));
  return {};
}

}  // namespace

Result<> check_rule_destinations(std::span<const Rule> rules, std::span<const Rule> stored,
                                 std::span<const AccountFolders> listings) {
  for (const Rule& rule : rules) {
    const auto before = std::ranges::find(stored, rule.id, &Rule::id);
    for (const RuleAction& action : rule.actions) {
      if (action.type != ActionType::MoveTo) continue;
      // If the stored rule moves to A and the new one to B, only B is checked. A rule whose id is
      // not stored has its folder checked in any case.
      if (before != stored.end() && moves_into(*before, action.argument)) continue;
      VELMOR_CHECK(check_destination(rule, action.argument, listings));
    }
  }
  return {};
}

}  // namespace velmor
