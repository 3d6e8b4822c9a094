#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.hpp"
#include "engine/imap/message_summary.hpp"
#include "engine/imap/step.hpp"

/// What the mail cache reads of a folder. Nothing here changes a flag.
namespace velmor {

/// The state of a folder at one moment. Its lists are ascending, without duplicates.
struct FlagSync {
  std::uint32_t uid_validity = 0;
  /// The UID that the next message will get, when the server says.
  std::optional<Uid> uid_next;
  /// Messages marked as deleted are left out.
  UidList uids;
  /// Of every message, or of the newest 2,000 in a folder of more than 5,000.
  std::unordered_map<Uid, MessageFlags> flags;
  /// Only for a folder of more than 5,000 messages.
  std::optional<UidList> unseen;
  /// Of a folder of more than 5,000 messages on a server that counts no MODSEQs: the messages that carry each mark, for
  /// the marks that the program shows.
  std::optional<UidList> flagged;
  std::optional<UidList> important;
  std::map<std::string, UidList, std::less<>> keywords;
  /// When the server counts MODSEQs: its highest, once `flags` holds every message whose marks changed since the
  /// cache's, or every message.
  std::optional<std::uint64_t> highest_modseq;
  /// The messages that arrived on or after the date, when one was given.
  UidList since;
};

/// What the cache knows already, which spares asking for the marks that did not change.
struct FlagSyncBasis {
  std::optional<std::uint32_t> uid_validity;
  /// Up to which the cache's rows hold the server's marks, on a server that counts MODSEQs.
  std::optional<std::uint64_t> highest_modseq;
  /// The labels that the cache's rows carry, searched for on a server that counts no MODSEQs.
  std::vector<std::string> keywords;
};

Result<FlagSync> imap_sync_flags(ImapSession& session, std::string_view folder,
                                 std::optional<std::chrono::year_month_day> since, const FlagSyncBasis& basis);

/// In the server's order. None when the folder's UIDVALIDITY is no longer the given one.
Result<std::optional<SummaryList>> imap_fetch_summaries(ImapSession& session, std::string_view folder,
                                                        std::uint32_t uid_validity, UidSpan uids);

/// The summaries of a set of messages of the open folder, in the server's order.
Result<SummaryList> fetch_summaries(const ImapStep& step, Numbering numbering, std::string_view set);

}  // namespace velmor
