/*
 * Builds the texts that history entries show and merges new entries into the stored list. Merging
 * turns the list round, appends, and turns it back, so that the newest comes first again. Repeated
 * failures are dropped on the way, and the list is cut to its limit at the end.
 */
#include "engine/rules/history.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include <fmt/format.h>

namespace velmor {
namespace {

constexpr std::size_t kMaxEntries = 2000;
constexpr std::size_t kRepeatWindow = 50;
constexpr std::string_view kFailed = "error";

// In the order of `ActionType`.
constexpr auto kActionLabels = std::to_array<std::string_view>({
    "Déplacé vers {}",
    "Archivé",
    "Mis à la corbeille",
    "Marqué comme lu",
    "Marqué comme non lu",
    "Drapeau ajouté",
    "Drapeau retiré",
    "Marqué comme important",
    "Mention « important » retirée",
    "Réponse automatique (inactive)",
    "Transfert automatique (inactif)",
});
// A new action type without a label stops the build here. Only the number is checked, not the
// order.
static_assert(kActionLabels.size() == json_names(ActionType{}).size());

// Successes are never the same, even when all else is equal. The time, the trigger and the run do
// not count either.
bool is_same_failure(const HistoryEntry& left, const HistoryEntry& right) {
  return left.status == kFailed && right.status == kFailed && left.uid == right.uid && left.rule_id == right.rule_id &&
         left.account_id == right.account_id && left.detail == right.detail;
}

}  // namespace

std::string history_status(const std::optional<std::string>& failure) { return std::string(failure ? kFailed : "ok"); }

std::string history_action_label(const RuleAction& action) {
  // Labels without a placeholder simply ignore the argument.
  return fmt::format(fmt::runtime(kActionLabels.at(static_cast<std::size_t>(action.type))), action.argument);
}

std::string sender_label(std::string_view name, std::string_view address) {
  return name.empty() || name == address ? std::string(address) : fmt::format("{} <{}>", name, address);
}

void merge_history(History& history, History entries) {
  // Oldest first while adding, which makes each addition an append.
  std::ranges::reverse(history);
  for (HistoryEntry& entry : entries) {
    // Taken anew for each entry, so that a failure just added also holds back its repeat within
    // the same `entries`. The minimum is needed because `last` must not ask for more than there
    // is.
    const auto newest = std::span(history).last(std::min(history.size(), kRepeatWindow));
    const bool repeated = std::ranges::any_of(newest, [&](const auto& other) { return is_same_failure(entry, other); });
    if (!repeated) history.push_back(std::move(entry));
  }
  std::ranges::reverse(history);
  // Must come after the second reversal: the oldest entries are at the end now, and those are the
  // ones cut off.
  history.resize(std::min(history.size(), kMaxEntries));
}

}  // namespace velmor
