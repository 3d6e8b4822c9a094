#pragma once

#include <string_view>

#include "engine/accounts/account.hpp"
#include "engine/imap/session_pool.hpp"
#include "engine/send/send_outcome.hpp"

namespace velmor {

/// Files a message that has left in the account's Sent folder, at most once, unless the account is in consultation
/// mode. It goes through the pooled session, and so waits for the account's other operations.
SentCopy store_sent_copy(SessionPool& pool, const AccountConfig& account, std::string_view message);

}  // namespace velmor
