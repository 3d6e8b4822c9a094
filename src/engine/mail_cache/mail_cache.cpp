#include "engine/mail_cache/mail_cache.hpp"

#include <chrono>
#include <system_error>

#include "engine/file_names.hpp"
#include "engine/files.hpp"

namespace velmor {
namespace {

constexpr auto kSaveInterval = std::chrono::seconds(4);

}  // namespace

MailCache::DeferredSaves::DeferredSaves(MailCache& cache, FolderKey key) : cache_(cache), key_(std::move(key)) {
  const std::scoped_lock lock(cache_.cache_lock_);
  cache_.deferred_.insert(key_);
}

MailCache::DeferredSaves::~DeferredSaves() {
  {
    const std::scoped_lock lock(cache_.cache_lock_);
    cache_.deferred_.extract(key_);
  }
  cache_.save_folder_cache(key_, Save::Deferrable);
}

void MailCache::edit(const FolderKey& key, const std::function<bool(FolderCache&)>& editor) {
  const std::scoped_lock lock(cache_lock_);
  if (forgotten_accounts_.contains(key.account_id)) return;
  FolderCacheEntry& entry = load_folder_cache(key);
  if (editor(entry.cache)) entry.dirty = true;
}

bool MailCache::file_summaries(const FolderKey& key, std::uint32_t uid_validity, SummaryList summaries) {
  const std::scoped_lock lock(cache_lock_);
  FolderCacheEntry& entry = load_folder_cache(key);
  if (entry.cache.uid_validity != uid_validity) return false;
  entry.cache.file(std::move(summaries));
  entry.dirty = true;
  return true;
}

void MailCache::save_folder_cache(const FolderKey& key, Save save) {
  // Most saves have nothing to do, and should not wait for another folder's file to find that out.
  if (const std::scoped_lock lock(cache_lock_); save != Save::Forced && entry_to_save(key, save) == nullptr) return;

  const std::scoped_lock files(file_lock_);
  if (const auto content = take_snapshot(key, save)) (void)write_json_atomically(folder_cache_path(key), *content);
}

void MailCache::forget_folder_cache(const FolderKey& key) {
  const std::scoped_lock files(file_lock_);
  const std::scoped_lock lock(cache_lock_);
  folder_entries_.erase(key);
  std::error_code ignored;
  std::filesystem::remove(folder_cache_path(key), ignored);
}

void MailCache::forget_account(std::string_view account_id) {
  const std::scoped_lock files(file_lock_);
  const std::scoped_lock lock(cache_lock_);
  forgotten_accounts_.emplace(account_id);
  std::erase_if(folder_entries_, [&](const auto& entry) { return entry.first.account_id == account_id; });
  std::error_code ignored;
  std::filesystem::remove_all(account_cache_path(account_id), ignored);
}

std::filesystem::path MailCache::folder_cache_path(const FolderKey& key) const {
  return account_cache_path(key.account_id) / cache_file_name(key.folder, "json");
}

MailCache::FolderCacheEntry& MailCache::load_folder_cache(const FolderKey& key) {
  const auto [position, created] = folder_entries_.try_emplace(key);
  FolderCacheEntry& entry = position->second;
  if (!created) return entry;
  if (const auto content = read_optional_file(folder_cache_path(key)); content && *content) {
    entry.cache = parse_folder_cache(**content);
  }
  entry.last_save = clocks_.steady();
  return entry;
}

MailCache::FolderCacheEntry* MailCache::entry_to_save(const FolderKey& key, Save save) {
  const auto position = folder_entries_.find(key);
  if (position == folder_entries_.end() || !position->second.dirty) return nullptr;
  if (save == Save::Deferrable && deferred_.contains(key)) return nullptr;
  if (save == Save::Throttled && clocks_.steady() - position->second.last_save < kSaveInterval) return nullptr;
  return &position->second;
}

std::optional<std::string> MailCache::take_snapshot(const FolderKey& key, Save save) {
  const std::scoped_lock lock(cache_lock_);
  FolderCacheEntry* entry = entry_to_save(key, save);
  if (entry == nullptr) return std::nullopt;
  entry->dirty = false;
  entry->last_save = clocks_.steady();
  return serialize_folder_cache(entry->cache);
}

std::filesystem::path MailCache::account_cache_path(std::string_view account_id) const {
  return root_ / cache_file_name(account_id, "d");
}

}  // namespace velmor
