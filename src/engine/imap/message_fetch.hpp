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
/// downloaded; an unknown UID is `not_found`.
Result<FetchedMessage> fetch_message(SessionPool& pool, std::string_view account_id, std::string_view folder, Uid uid);

}  // namespace velmor
