#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/json.hpp"
#include "engine/imap/message_flags.hpp"
#include "engine/imap/message_summary.hpp"
#include "engine/imap/summary_sync.hpp"

namespace velmor {

/// A change of some messages' marks, which costs a line of the folder's journal rather than a new file.
using MarkChange = std::variant<FlagChange, KeywordChange>;

/// Messages that have left the folder, and how many the server holds once they have: a count rather than a
/// difference, so that a line read twice gives the same cache.
struct Removal {
  std::uint32_t present = 0;
};

/// What one line of a folder's journal holds.
using JournalChange = std::variant<FlagChange, KeywordChange, Removal>;

/// What is known of one folder. The rows are a tree, so that filing a batch or editing a few of them costs the same
/// in a folder of any size.
struct FolderCache {
  /// None until a refresh has succeeded.
  std::optional<std::uint32_t> uid_validity;
  /// How many messages the server holds.
  std::uint32_t present = 0;
  std::map<Uid, MessageSummary> messages;
  /// The UID that the server's next message would get at the last refresh. In memory only: until a refresh has told
  /// it, the cache knows of no message above its highest row.
  std::optional<Uid> uid_next;

  /// Drops the rows that the server no longer has, and updates the flags of the others. Tells whether anything
  /// changed, since a folder that holds still need not be written again: mail that came counts, even when as many
  /// messages left as came, and even when the cache holds only the newest rows.
  bool reconcile(const FlagSync& snapshot);
  /// A summary replaces the row of its UID.
  void file(SummaryList summaries);

  /// Applies a `FlagChange` or a `KeywordChange` to those of the messages that have a row.
  template <typename Change>
  void apply(UidSpan uids, const Change& change) {
    for (const Uid uid : uids) {
      if (const auto row = messages.find(uid); row != messages.end()) row->second.apply(change);
    }
  }
  void apply(UidSpan uids, const Removal& removal) {
    for (const Uid uid : uids) messages.erase(uid);
    present = removal.present;
  }
  void apply(UidSpan uids, const JournalChange& change) {
    std::visit([&](const auto& each) { apply(uids, each); }, change);
  }
};

/// The content of a cache file. One that is invalid anywhere reads as an empty cache.
FolderCache parse_folder_cache(std::string_view content);
std::string serialize_folder_cache(const FolderCache& cache);

/// One line of a folder's journal, which ends with a line feed. The UIDVALIDITY tells which messages the UIDs name.
std::string journal_line(std::uint32_t uid_validity, UidSpan uids, const JournalChange& change);
/// Applies the lines of the journal that name the cache's UIDVALIDITY, up to the first line that is not whole: a crash
/// may have cut the last one short. Gives the size of what it read, the whole lines before that one.
std::size_t replay_journal(FolderCache& cache, std::string_view journal);

/// What the interface lists: every row, by descending date text, and the counts.
json::Text cached_folder_view(const FolderCache& cache);

}  // namespace velmor
