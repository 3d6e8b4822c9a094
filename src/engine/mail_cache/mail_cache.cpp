/*
 * Keeps each folder's cache in memory and carries its changes to disk by two routes. Marks,
 * removals and reconciled snapshots go through `journal`, which changes the entry and appends
 * lines, or sets the dirty flag when it cannot. Edits and filed summaries set that flag directly
 * and wait for `save_folder_cache`, which copies the entry under the cache lock, writes the file
 * under the file lock alone, and then drops the journal. An entry is loaded on first use, with the
 * journal replayed over the file.
 */
#include "engine/mail_cache/mail_cache.hpp"

#include <algorithm>
#include <chrono>
#include <set>
#include <system_error>
#include <utility>

#include "engine/file_names.hpp"
#include "engine/files.hpp"

namespace velmor {
namespace {

constexpr auto kSaveInterval = std::chrono::seconds(4);
/// Past this, a mark writes the whole file again, and the journal starts afresh.
constexpr std::size_t kJournalLimit = 1 << 20;
/// Far more than can happen during one refresh's look at the server.
constexpr std::size_t kRecentRemovals = 64;

}  // namespace

MailCache::DeferredSaves::DeferredSaves(MailCache& cache, FolderKey key) : cache_(cache), key_(std::move(key)) {
  const std::scoped_lock lock(cache_.cache_lock_);
  cache_.deferred_.insert(key_);
}

MailCache::DeferredSaves::~DeferredSaves() {
  {
    const std::scoped_lock lock(cache_.cache_lock_);
    // Extracting by key takes out one equal element, where erasing by key would take them all and
    // end the deferral for other holders of the same folder.
    cache_.deferred_.extract(key_);
  }
  // The cache lock is free again by now, as it must be: the save takes the file lock first and
  // then the cache lock, and one thread cannot take a std::mutex twice.
  cache_.save_folder_cache(key_, Save::Deferrable);
}

// Changes memory alone. The dirty flag leaves the change to a later save, and until one succeeds
// `journal` adds no lines for this folder.
void MailCache::edit(const FolderKey& key, const std::function<bool(FolderCache&)>& editor) {
  const std::scoped_lock lock(cache_lock_);
  if (forgotten_accounts_.contains(key.account_id)) return;
  FolderCacheEntry& entry = load_folder_cache(key);
  if (editor(entry.cache)) entry.dirty = true;
}

void MailCache::mark(const FolderKey& key, UidSpan uids, const MarkChange& change) {
  const bool journalled = journal(key, [&](FolderCache& folder) -> std::optional<std::vector<JournalEntry>> {
    JournalEntry entry{.uids = UidList(uids.begin(), uids.end()),
                       .change = std::visit([](const auto& each) -> JournalChange { return each; }, change)};
    // One entry serves both memory and the journal line, so that a replay has the same UIDs and
    // the same change to apply.
    folder.apply(entry.uids, entry.change);
    return std::vector{std::move(entry)};
  });
  if (!journalled) save_folder_cache(key, Save::Deferrable);
}

void MailCache::remove(const FolderKey& key, UidSpan moved, UidSpan missing) {
  const bool journalled = journal(key, [&](FolderCache& folder) -> std::optional<std::vector<JournalEntry>> {
    // A message that was gone already is off the count once the refresh that saw it go has taken its row.
    const auto counted = static_cast<std::size_t>(
        std::ranges::count_if(missing, [&](Uid uid) { return folder.messages.contains(uid); }));
    JournalEntry entry{.uids = UidList(moved.begin(), moved.end()), .change = Removal{}};
    entry.uids.insert(entry.uids.end(), missing.begin(), missing.end());
    note_removal(key, entry.uids);
    // Records the new count itself, not a difference. With 10 present, 2 moved and 1 of 3 missing
    // still in a row, it is 10 - min(10, 2 + 1) = 7. The minimum keeps the unsigned count from
    // wrapping below zero.
    entry.change = Removal{.present = folder.present - static_cast<std::uint32_t>(std::min<std::size_t>(
                                                           folder.present, moved.size() + counted))};
    // The rows may go only now, because the tally above asks which of the missing still had one.
    folder.apply(entry.uids, entry.change);
    return std::vector{std::move(entry)};
  });
  if (!journalled) save_folder_cache(key, Save::Deferrable);
}

// Runs inside the edit that `journal` calls, after the entry was loaded, so `at` finds it. The
// number is raised first: if `removals` gave 5, the next removal is number 6.
void MailCache::note_removal(const FolderKey& key, const UidList& uids) {
  FolderCacheEntry& entry = folder_entries_.at(key);
  entry.recent_removals.emplace_back(++entry.removals, uids);
  if (entry.recent_removals.size() > kRecentRemovals) entry.recent_removals.pop_front();
}

std::uint64_t MailCache::removals(const FolderKey& key) {
  const std::scoped_lock lock(cache_lock_);
  return load_folder_cache(key).removals;
}

// `taken` has to be read before the snapshot is requested, so that a removal in between gets a
// higher number. For a forgotten account the edit does not run, and the answer is false.
bool MailCache::reconcile(const FolderKey& key, const FlagSync& snapshot, std::uint64_t taken) {
  bool changed = false;
  // The result can be dropped: when no line was written for a change, the entry is left dirty for
  // a later save.
  journal(key, [&](FolderCache& folder) -> std::optional<std::vector<JournalEntry>> {
    const FolderCacheEntry& entry = folder_entries_.at(key);
    FlagSync current;
    if (entry.removals != taken) {
      // The snapshot may predate a move that went while it was on its way: those messages are gone all the same.
      current = snapshot;
      std::set<Uid> gone;
      for (const auto& [number, uids] : entry.recent_removals) {
        // With `taken` at 5 and removals 5, 6 and 7 on the list, only the messages of 6 and 7 are
        // struck from the snapshot.
        if (number > taken) gone.insert(uids.begin(), uids.end());
      }
      std::erase_if(current.uids, [&](Uid uid) { return gone.contains(uid); });
    }
    auto changes = folder.reconcile(entry.removals != taken ? current : snapshot);
    changed = changes.any();
    // A folder made anew holds other messages under the same UIDs, which no line can tell.
    if (changes.reset) return std::nullopt;
    return std::move(changes.entries);
  });
  return changed;
}

// The edit's answer picks the route: entries become lines, an empty list means that nothing
// changed and leaves the disk alone, and no list at all asks for a whole file. Memory is changed
// first, so a failed append costs only the cheap route.
bool MailCache::journal(const FolderKey& key, const JournalledEdit& edit) {
  const std::scoped_lock files(file_lock_);
  const std::scoped_lock lock(cache_lock_);
  // True, although nothing was written, so that the callers do not go on to a save.
  if (forgotten_accounts_.contains(key.account_id)) return true;
  FolderCacheEntry& entry = load_folder_cache(key);
  const auto entries = edit(entry.cache);
  if (entries && entries->empty()) return true;
  bool journalled = false;
  // The file and its journal are the whole cache only while the file lacks nothing else.
  if (entries && !entry.dirty && entry.cache.uid_validity && entry.journal_bytes < kJournalLimit &&
      journal_is_whole(key, entry)) {
    std::uint64_t number = entry.cache.last_line.value_or(0);
    std::string lines;
    for (const JournalEntry& each : *entries)
      lines += journal_line(*entry.cache.uid_validity, ++number, each.uids, each.change);
    journalled = append_whole(journal_path(key), lines).has_value();
    if (journalled) {
      entry.journal_bytes += lines.size();
      entry.cache.last_line = number;
    }
  }
  // Once set, the flag turns later changes away from the journal too, since a line would follow a
  // change that neither file holds. A save clears it.
  entry.dirty = entry.dirty || !journalled;
  return journalled;
}

bool MailCache::journal_is_whole(const FolderKey& key, FolderCacheEntry& entry) {
  if (!entry.journal_torn) return true;
  std::error_code error;
  // If 100 of 120 bytes are whole lines, the file is cut to 100. Should that fail, the entry stays
  // torn and the change goes to a whole file instead.
  std::filesystem::resize_file(journal_path(key), entry.journal_bytes, error);
  entry.journal_torn = static_cast<bool>(error);
  return !entry.journal_torn;
}

bool MailCache::file_summaries(const FolderKey& key, std::uint32_t uid_validity, SummaryList summaries) {
  const std::scoped_lock lock(cache_lock_);
  FolderCacheEntry& entry = load_folder_cache(key);
  // An empty UIDVALIDITY equals no number, so a cache that has none refuses the summaries as well.
  if (entry.cache.uid_validity != uid_validity) return false;
  entry.cache.file(std::move(summaries));
  entry.dirty = true;
  return true;
}

// A forced save skips the quick look, because another thread may have cleared the dirty flag while
// its write is still under way. Waiting for the file lock lets that write finish first.
void MailCache::save_folder_cache(const FolderKey& key, Save save) {
  // Most saves have nothing to do, and should not wait for another folder's file to find that out.
  if (const std::scoped_lock lock(cache_lock_); save != Save::Forced && entry_to_save(key, save) == nullptr) return;

  const std::scoped_lock files(file_lock_);
  // Judged again under the file lock: another thread may have saved the folder while this one
  // waited.
  const auto snapshot = take_snapshot(key, save);
  if (!snapshot) return;
  // A full disk leaves the older file and its journal as they were.
  if (!write_json_atomically(folder_cache_path(key), snapshot->content)) return restore(key, *snapshot);
  // Only now, since the file holds its lines: a crash in between leaves them to be read again over the new file, which
  // they name the same messages in.
  std::error_code ignored;
  if (snapshot->journal_bytes > 0 || snapshot->journal_torn) std::filesystem::remove(journal_path(key), ignored);
}

void MailCache::forget_folder_cache(const FolderKey& key) {
  const std::scoped_lock files(file_lock_);
  const std::scoped_lock lock(cache_lock_);
  folder_entries_.erase(key);
  std::error_code ignored;
  std::filesystem::remove(folder_cache_path(key), ignored);
  std::filesystem::remove(journal_path(key), ignored);
}

void MailCache::forget_account(std::string_view account_id) {
  const std::scoped_lock files(file_lock_);
  const std::scoped_lock lock(cache_lock_);
  // The id stays in this set, where `edit` and `journal` look for it, so that a late mark is
  // dropped instead of starting a new cache.
  forgotten_accounts_.emplace(account_id);
  std::erase_if(folder_entries_, [&](const auto& entry) { return entry.first.account_id == account_id; });
  std::error_code ignored;
  std::filesystem::remove_all(account_cache_path(account_id), ignored);
}

std::filesystem::path MailCache::folder_cache_path(const FolderKey& key) const {
  return account_cache_path(key.account_id) / cache_file_name(key.folder, "json");
}

std::filesystem::path MailCache::journal_path(const FolderKey& key) const {
  return account_cache_path(key.account_id) / cache_file_name(key.folder, "marks");
}

// The reference outlasts the loading of other folders, since a std::map does not move its
// elements. A file that is absent or cannot be read leaves the cache as constructed.
MailCache::FolderCacheEntry& MailCache::load_folder_cache(const FolderKey& key) {
  const auto [position, created] = folder_entries_.try_emplace(key);
  FolderCacheEntry& entry = position->second;
  if (!created) return entry;
  if (const auto content = read_optional_file(folder_cache_path(key)); content && *content) {
    entry.cache = parse_folder_cache(**content);
  }
  if (const auto journal = read_optional_file(journal_path(key)); journal && *journal) {
    entry.journal_bytes = replay_journal(entry.cache, **journal);
    entry.journal_torn = entry.journal_bytes < (*journal)->size();
  }
  entry.last_save = clocks_.steady();
  return entry;
}

// Looks without loading, since a folder that is not in memory has nothing unsaved.
MailCache::FolderCacheEntry* MailCache::entry_to_save(const FolderKey& key, Save save) {
  const auto position = folder_entries_.find(key);
  if (position == folder_entries_.end() || !position->second.dirty) return nullptr;
  if (save == Save::Deferrable && deferred_.contains(key)) return nullptr;
  // A folder saved at second 10 is passed over at 13 and due from 14 on.
  if (save == Save::Throttled && clocks_.steady() - position->second.last_save < kSaveInterval) return nullptr;
  return &position->second;
}

std::optional<MailCache::Snapshot> MailCache::take_snapshot(const FolderKey& key, Save save) {
  const std::scoped_lock lock(cache_lock_);
  FolderCacheEntry* entry = entry_to_save(key, save);
  if (entry == nullptr) return std::nullopt;
  // Cleared before the write, not after it: an edit made while the file is being written sets the
  // flag again, and so is not mistaken for saved.
  entry->dirty = false;
  entry->last_save = clocks_.steady();
  return Snapshot{.content = serialize_folder_cache(entry->cache),
                  .journal_bytes = std::exchange(entry->journal_bytes, 0),
                  .journal_torn = std::exchange(entry->journal_torn, false)};
}

void MailCache::restore(const FolderKey& key, const Snapshot& unsaved) {
  const std::scoped_lock lock(cache_lock_);
  const auto position = folder_entries_.find(key);
  if (position == folder_entries_.end()) return;
  FolderCacheEntry& entry = position->second;
  entry.dirty = true;
  // Nothing was added to the journal meanwhile, under the file lock that the save holds.
  entry.journal_bytes = unsaved.journal_bytes;
  entry.journal_torn = unsaved.journal_torn;
}

std::filesystem::path MailCache::account_cache_path(std::string_view account_id) const {
  return root_ / cache_file_name(account_id, "d");
}

}  // namespace velmor
