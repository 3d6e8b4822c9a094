/*
 * Finds the rules whose move actions point at a folder or below it, and rewrites those
 * destinations when the folder gets a new path.
 */
#include "engine/rules/folder_references.hpp"

#include <algorithm>

#include "engine/folders/folder_names.hpp"

namespace velmor {
namespace {

bool moves_into(const RuleAction& action, const FolderBranch& branch) {
  return action.type == ActionType::MoveTo && is_folder_or_below(action.argument, branch.path, branch.delimiter);
}

bool moves_into(const Rule& rule, const FolderBranch& branch) {
  // A rule that does not apply to the branch's account is left out, even if its destination has
  // the same path.
  return rule_applies_to_account(rule, branch.account_id) &&
         std::ranges::any_of(rule.actions, [&](const RuleAction& action) { return moves_into(action, branch); });
}

}  // namespace

std::vector<std::string> rules_moving_into_folder(std::span<const Rule> rules, const FolderBranch& branch) {
  std::vector<std::string> names;
  for (const Rule& rule : rules) {
    if (moves_into(rule, branch)) names.push_back(rule.name);
  }
  return names;
}

std::size_t repoint_rules(std::span<Rule> rules, const FolderBranch& branch, std::string_view new_path) {
  std::size_t changed = 0;
  for (Rule& rule : rules) {
    if (!moves_into(rule, branch)) continue;
    for (RuleAction& action : rule.actions) {
      // Swaps the front part and keeps the rest: if "Work" becomes "Old/Work", then "Work/2024"
      // becomes "Old/Work/2024". `branch.path` must not be a view of a rule's own argument,
      // because this line rewrites it while later actions are still compared with it.
      if (moves_into(action, branch)) action.argument.replace(0, branch.path.size(), new_path);
    }
    // Once a rule, however many of its actions changed.
    ++changed;
  }
  return changed;
}

}  // namespace velmor
