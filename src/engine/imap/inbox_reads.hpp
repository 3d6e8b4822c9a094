#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "engine/imap/message_summary.hpp"
#include "engine/imap/session.hpp"

/// What the rules read of a folder. Each function is one step, and changes nothing on the server.
namespace velmor {

struct FolderMark {
  std::uint32_t uid_validity = 0;
  /// No message of the folder has a higher UID.
  Uid top = 0;
};

Result<FolderMark> imap_inbox_mark(ImapSession& session, std::string_view folder);

struct NewHeaders {
  /// By ascending UID.
  SummaryList summaries;
  /// The highest UID asked for, even if it gave no summary; `last` when there was none.
  Uid top = 0;
  bool more = false;
};

/// The first `limit` messages whose UID is above `last`.
Result<NewHeaders> imap_fetch_new_headers(ImapSession& session, std::string_view folder, std::size_t limit, Uid last);

struct HeaderRange {
  std::uint32_t uid_validity = 0;
  std::uint32_t exists = 0;
  /// The lowest sequence number asked for; 0 when there was none.
  std::uint32_t start = 0;
  /// In the server's order.
  SummaryList summaries;
};

/// The `count` messages, at least one, that end at the sequence number `end`, or at the folder's last message.
Result<HeaderRange> fetch_inbox_header_range(ImapSession& session, std::string_view folder,
                                             std::optional<std::uint32_t> end, std::uint32_t count);

}  // namespace velmor
