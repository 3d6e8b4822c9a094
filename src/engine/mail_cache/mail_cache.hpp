#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/time.hpp"
#include "engine/mail_cache/folder_cache.hpp"

namespace velmor {

struct FolderKey {
  std::string account_id;
  std::string folder;

  auto operator<=>(const FolderKey&) const = default;
};

enum class Save {
  /// Only when the folder was loaded or last saved at least four seconds ago.
  Throttled,
  /// Put off while a `DeferredSaves` of the folder lives, and otherwise at once.
  Deferrable,
  /// Returns only once the file holds the changes, whichever thread writes them.
  Forced,
};

/// The caches of all folders: in memory from their first use, and one file each, with a journal of the marks and
/// removals made since the file was written. Nothing here fails, since the next refresh rebuilds whatever was lost.
/// The cache lock covers the entries. The file lock, always taken first, covers a whole save, mark, removal or
/// deletion, so that no older snapshot can land on a newer file or bring back a deleted one, and no line can slip
/// between a file and its journal. Each line names the UIDVALIDITY of its messages, and the journal goes only once the
/// file that holds its lines is in place: a crash anywhere leaves a file and a journal that may lag behind the server,
/// never one that puts a mark or a removal on another message.
class MailCache {
 public:
  /// While one lives, the deferrable saves of its folder wait for a checkpoint, or for its end.
  class DeferredSaves {
   public:
    DeferredSaves(MailCache& cache, FolderKey key);
    DeferredSaves(const DeferredSaves&) = delete;
    DeferredSaves& operator=(const DeferredSaves&) = delete;
    ~DeferredSaves();

    /// A throttled save of what was put off.
    void checkpoint() const { cache_.save_folder_cache(key_, Save::Throttled); }

   private:
    MailCache& cache_;
    const FolderKey key_;
  };

  MailCache(const std::filesystem::path& data_root, Clocks clocks)
      : root_(data_root / "mail-cache"), clocks_(std::move(clocks)) {}

  /// Gives what `reader` makes of the folder's cache. It runs under the cache lock, as `editor` does below.
  template <typename Reader>
  auto read(const FolderKey& key, Reader reader) {
    const std::scoped_lock lock(cache_lock_);
    return reader(std::as_const(load_folder_cache(key).cache));
  }

  /// Changes the folder's cache in memory, where `editor` tells whether it changed anything: only then is the file
  /// written again. Does nothing for an account that was forgotten.
  void edit(const FolderKey& key, const std::function<bool(FolderCache&)>& editor);

  /// Changes marks in memory and adds the change to a short journal beside the folder's file, which the next save folds
  /// in, so that a mark costs a few bytes on disk in a folder of any size. Does nothing for an account that was
  /// forgotten.
  void mark(const FolderKey& key, UidSpan uids, const MarkChange& change);
  /// Drops the rows of messages that have left the folder, the same way: a line of the journal. Those that the program
  /// `moved` come off the count; those found `missing` only while the cache still has their rows, since the refresh
  /// that saw them go took them off already.
  void remove(const FolderKey& key, UidSpan moved, UidSpan missing = {});
  /// Counts the removals of the folder's messages, for `reconcile`.
  std::uint64_t removals(const FolderKey& key);
  /// Brings the folder's cache to a snapshot of the server's, and tells whether the server's folder differed from it:
  /// its count, its messages or their marks. What changed costs lines of the journal, as a mark does, unless the
  /// folder was made anew. Messages removed since `removals` gave `taken` are gone, even when the snapshot, taken
  /// before their move, still lists them.
  bool reconcile(const FolderKey& key, const FlagSync& snapshot, std::uint64_t taken);

  /// False, and nothing is filed, when the folder was reset or forgotten while the summaries were on their way.
  bool file_summaries(const FolderKey& key, std::uint32_t uid_validity, SummaryList summaries);

  /// Writes the folder's file if its cache has changed.
  void save_folder_cache(const FolderKey& key, Save save);

  /// That one folder, not those below it.
  void forget_folder_cache(const FolderKey& key);
  /// For good: operations still under way cannot bring the account's mail back.
  void forget_account(std::string_view account_id);

  [[nodiscard]] std::filesystem::path folder_cache_path(const FolderKey& key) const;

 private:
  struct FolderCacheEntry {
    FolderCache cache;
    SteadyInstant last_save;
    /// The file lacks changes that its journal does not hold either.
    bool dirty = false;
    /// The size of the journal's whole lines, which the next save removes.
    std::size_t journal_bytes = 0;
    /// The journal ends with what a crash cut short, which the next line must not follow.
    bool journal_torn = false;
    /// The number of removals so far, and the messages of the latest, by their number.
    std::uint64_t removals = 0;
    std::deque<std::pair<std::uint64_t, UidList>> recent_removals;
  };

  // These two need the cache lock.
  FolderCacheEntry& load_folder_cache(const FolderKey& key);
  FolderCacheEntry* entry_to_save(const FolderKey& key, Save save);

  struct Snapshot {
    std::string content;
    /// What the entry knew of its journal.
    std::size_t journal_bytes = 0;
    bool journal_torn = false;
  };
  /// What to write, if anything. The entry then counts as saved, until `restore` says otherwise.
  std::optional<Snapshot> take_snapshot(const FolderKey& key, Save save);
  /// After a save that could not be written: the entry is to be saved again, and its journal is still there.
  void restore(const FolderKey& key, const Snapshot& unsaved);
  /// Changes the cache and gives the lines that say what it did, or none when only a whole file can.
  using JournalledEdit = std::function<std::optional<std::vector<JournalEntry>>(FolderCache&)>;
  /// Makes the change, and adds its lines to the journal when the file and the journal hold all else. False when the
  /// file must be written again instead.
  bool journal(const FolderKey& key, const JournalledEdit& edit);
  /// Whether a line can follow the journal: its torn end, if any, is cut away first. Needs both locks.
  bool journal_is_whole(const FolderKey& key, FolderCacheEntry& entry);
  /// Needs the cache lock, and the entry.
  void note_removal(const FolderKey& key, const UidList& uids);
  [[nodiscard]] std::filesystem::path journal_path(const FolderKey& key) const;
  [[nodiscard]] std::filesystem::path account_cache_path(std::string_view account_id) const;

  const std::filesystem::path root_;
  const Clocks clocks_;
  std::mutex file_lock_;
  std::mutex cache_lock_;
  std::map<FolderKey, FolderCacheEntry> folder_entries_;
  std::multiset<FolderKey> deferred_;
  std::set<std::string> forgotten_accounts_;
};

}  // namespace velmor
