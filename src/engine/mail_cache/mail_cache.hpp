#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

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

/// The caches of all folders: in memory from their first use, and one file each, with a journal of the marks changed
/// since the file was written. Nothing here fails, since the next refresh rebuilds whatever was lost. The cache lock
/// covers the entries. The file lock, always taken first, covers a whole save, mark or deletion, so that no older
/// snapshot can land on a newer file or bring back a deleted one, and no mark can slip between a file and its journal.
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
    /// The size of the journal, which the next save removes.
    std::size_t journal_bytes = 0;
  };

  // These two need the cache lock.
  FolderCacheEntry& load_folder_cache(const FolderKey& key);
  FolderCacheEntry* entry_to_save(const FolderKey& key, Save save);

  struct Snapshot {
    std::string content;
    bool has_journal = false;
  };
  /// What to write, if anything. The entry then counts as saved.
  std::optional<Snapshot> take_snapshot(const FolderKey& key, Save save);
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
