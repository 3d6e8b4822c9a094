/*
 * Keeps one entry for each account with manual work under way, and the entry itself is the claim:
 * inserting it takes the account, and destroying the `Claim` erases it. Each method takes the lock
 * for itself.
 */
#include "engine/rule_jobs/manual_progress.hpp"

namespace velmor {

Result<ManualProgressMap::Claim> ManualProgressMap::claim_manual_progress(const std::string& account_id,
                                                                          ManualPhase phase) {
  const std::scoped_lock lock(lock_);
  const auto [entry, claimed] = entries_.try_emplace(account_id, ManualProgress{account_id, phase});
  if (!claimed) return fail("rules_busy", "Un traitement manuel des règles est déjà en cours sur ce compte.");
  // The claim points to the key inside the map, which stays put while other entries come and go.
  // Its deleter uses this map, so the map must outlive it.
  return Claim(&entry->first, [this](const std::string* held) { release_manual_progress(*held); });
}

void ManualProgressMap::update_manual_progress(const ManualProgress& progress) {
  const std::scoped_lock lock(lock_);
  // A late update must not bring back an entry that was released.
  if (const auto entry = entries_.find(progress.account_id); entry != entries_.end()) entry->second = progress;
}

std::optional<ManualProgress> ManualProgressMap::find(std::string_view account_id) const {
  const std::scoped_lock lock(lock_);
  const auto entry = entries_.find(account_id);
  return entry == entries_.end() ? std::nullopt : std::optional(entry->second);
}

void ManualProgressMap::release_manual_progress(const std::string& account_id) {
  const std::scoped_lock lock(lock_);
  // `account_id` may be the entry's own key, so the entry is looked up first and erased by its
  // iterator.
  entries_.erase(entries_.find(account_id));
}

}  // namespace velmor
