#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "engine/folders/message_move.hpp"
#include "engine/imap/message_flags.hpp"
#include "engine/rules/rule.hpp"

/// What an action means on the server, and how its failures read, for automatic and manual runs alike.
namespace velmor {

/// The one folder that rules work on.
constexpr std::string_view kInbox = "INBOX";

constexpr std::string_view kActionUnavailable = "Action non disponible.";

// An action has one of these two at most.
std::optional<FlagChange> flag_change_of(const RuleAction& action);
std::optional<MoveTarget> move_target_of(const RuleAction& action);

/// Why a message is still in the inbox after its move.
std::string move_refusal(const MoveOutcome& outcome);

/// Whether the account is out of reach, so that going on with the next message would only fail it too.
bool is_connection_error(ErrorCode code);

}  // namespace velmor
