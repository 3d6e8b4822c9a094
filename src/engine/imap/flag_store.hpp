#pragma once

#include <string_view>

#include "base/result.hpp"
#include "engine/imap/message_flags.hpp"
#include "engine/imap/session.hpp"
#include "engine/imap/uid_set.hpp"

/// Changing flags on the server. A list goes in batches, and those before a failure stay stored.
namespace velmor {

Result<> imap_store_flags(ImapSession& session, std::string_view path, UidSpan uids, FlagChange change);
Result<> imap_store_keyword(ImapSession& session, std::string_view path, UidSpan uids, const KeywordChange& change);

/// One message in one step. A refusal is `protocol`, so that the pool tries again on a new connection.
Result<> imap_store_flag(ImapSession& session, std::string_view path, Uid uid, FlagChange change);

}  // namespace velmor
