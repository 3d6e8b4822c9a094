#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "engine/imap/session_pool.hpp"
#include "engine/imap/uid_set.hpp"

namespace velmor {

struct FetchedMessage {
  /// Byte for byte as the server sent it.
  std::string raw;
  bool seen = false;
  bool flagged = false;
};

/// Downloads one message without marking it read. One that is declared larger than 40 MiB is `too_large`, and is not
/// downloaded; an unknown UID is `not_found`. The download takes as long as the link needs, so long as its bytes keep
/// coming (`ImapStep::download`).
Result<FetchedMessage> fetch_message(SessionPool& pool, std::string_view account_id, std::string_view folder, Uid uid);

/// The same on a session of the caller's.
Result<FetchedMessage> fetch_message_by_uid(ImapSession& session, std::string_view folder, Uid uid);

}  // namespace velmor
