#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

/// The highest MODSEQ of the folder up to which every cached row's marks are the server's.
struct ModseqMark {
  std::uint64_t modseq = 0;
};

/// What one line of a folder's journal holds.
using JournalChange = std::variant<FlagChange, KeywordChange, Removal, ModseqMark>;

/// A change of some messages, as one line of the journal writes it.
struct JournalEntry {
  UidList uids;
  JournalChange change;
};

/// What a refresh found changed on the server.
struct FlagSyncChanges {
  /// The folder was made anew, or never refreshed: only a whole file holds it.
  bool reset = false;
  /// Mail came that the cache has no row for, even when as many messages left as came.
  bool arrived = false;
  /// Every other change, each a line of the journal.
  std::vector<JournalEntry> entries;

  /// Whether the server's folder differed from the cache: a new MODSEQ alone, as the program's own marks give, does not
  /// count.
  [[nodiscard]] bool any() const {
    return reset || arrived || std::ranges::any_of(entries, [](const JournalEntry& entry) {
             return !std::holds_alternative<ModseqMark>(entry.change);
           });
  }
};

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
  std::optional<std::uint64_t> uid_next;
  /// See `ModseqMark`; none until a refresh has read every row's marks from a server that counts MODSEQs.
  std::optional<std::uint64_t> highest_modseq;
  /// The number of the last journal line that the cache holds, which a line read again over the file must follow to
  /// count. None for a file written before lines were numbered, over which every line counts.
  std::optional<std::uint64_t> last_line;

  /// Drops the rows that the server no longer has, and updates the marks of the others. Tells what changed, since a
  /// folder that holds still need not be written again: mail that came counts, even when the cache holds only the
  /// newest rows.
  FlagSyncChanges reconcile(const FlagSync& snapshot);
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
  void apply(UidSpan /*uids*/, const ModseqMark& mark) { highest_modseq = mark.modseq; }
  void apply(UidSpan uids, const JournalChange& change) {
    std::visit([&](const auto& each) { apply(uids, each); }, change);
  }
};

/// The content of a cache file. One that is invalid anywhere reads as an empty cache.
FolderCache parse_folder_cache(std::string_view content);
std::string serialize_folder_cache(const FolderCache& cache);

/// What a refresh changes in the cache, the cache left as it is. Expects the snapshot's UIDVALIDITY to be the cache's.
FlagSyncChanges flag_sync_changes(const FolderCache& cache, const FlagSync& snapshot);

/// One line of a folder's journal, which ends with a line feed. The UIDVALIDITY tells which messages the UIDs name, and
/// the number where it stands among all the lines that the folder's cache was ever given.
std::string journal_line(std::uint32_t uid_validity, std::uint64_t number, UidSpan uids, const JournalChange& change);
/// Applies the lines of the journal that name the cache's UIDVALIDITY and that the cache does not hold yet, up to the
/// first line that is not whole: a crash may have cut the last one short. Gives the size of what it read, the whole
/// lines before that one.
std::size_t replay_journal(FolderCache& cache, std::string_view journal);

/// What the interface lists: every row, by descending date text, and the counts.
json::Text cached_folder_view(const FolderCache& cache);

}  // namespace velmor
