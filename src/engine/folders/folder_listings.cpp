/*
 * Keeps the latest folder list of each account under one mutex and hands out copies, so a reader's
 * list stays valid when another thread stores a newer one.
 */
#include "engine/folders/folder_listings.hpp"

namespace velmor {

void FolderListings::remember(std::string_view account_id, const FolderList& folders) {
  const std::scoped_lock lock(lock_);
  listings_.insert_or_assign(std::string(account_id), folders);
}

std::optional<FolderList> FolderListings::listing(std::string_view account_id) const {
  const std::scoped_lock lock(lock_);
  const auto found = listings_.find(account_id);
  if (found == listings_.end()) return std::nullopt;
  return found->second;
}

}  // namespace velmor
