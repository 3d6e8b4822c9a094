/*
 * Translates rule actions into flag changes or move targets, and classifies the failures that
 * follow. The two translations cover separate action types, so a caller can try one after the
 * other and act on the one that gives a value.
 */
#include "engine/rules/rule_actions.hpp"

#include <algorithm>
#include <array>

namespace velmor {

std::optional<FlagChange> flag_change_of(const RuleAction& action) {
  switch (action.type) {
    case ActionType::MarkRead: return FlagChange{MailFlag::Seen, true};
    case ActionType::MarkUnread: return FlagChange{MailFlag::Seen, false};
    case ActionType::AddFlag: return FlagChange{MailFlag::Flagged, true};
    case ActionType::RemoveFlag: return FlagChange{MailFlag::Flagged, false};
    case ActionType::MarkImportant: return FlagChange{MailFlag::Important, true};
    case ActionType::RemoveImportant: return FlagChange{MailFlag::Important, false};
    // Moves end here, and so do `AutoReply` and `AutoForward`, which `move_target_of` turns down
    // as well.
    default: return std::nullopt;
  }
}

std::optional<MoveTarget> move_target_of(const RuleAction& action) {
  switch (action.type) {
    case ActionType::MoveTo: return MoveTarget::path(action.argument);
    case ActionType::Archive: return MoveTarget::role(FolderRole::Archive);
    case ActionType::Trash: return MoveTarget::role(FolderRole::Trash);
    default: return std::nullopt;
  }
}

std::string move_refusal(const MoveOutcome& outcome) {
  return outcome.error.value_or("Le serveur n’a pas déplacé le message.");
}

// Compares the code exactly with a fixed list: `timeout` gives true, while `too_large`, which
// concerns a single message, gives false.
bool is_connection_error(ErrorCode code) {
  constexpr std::array<ErrorCode, 6> kCodes{"tls", "network", "timeout", "protocol", "keychain", "auth_failed"};
  return std::ranges::find(kCodes, code) != kCodes.end();
}

}  // namespace velmor
