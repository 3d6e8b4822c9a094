#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/folders/mail_folder.hpp"

namespace velmor {

/// The folder list that each account last gave the user, so that a check made without a connection, such as that of a
/// saved rule, judges a folder as the user saw it. Only a list that the server gave is kept.
class FolderListings {
 public:
  void remember(std::string_view account_id, const FolderList& folders);
  /// None before the account's first listing.
  [[nodiscard]] std::optional<FolderList> listing(std::string_view account_id) const;

 private:
  mutable std::mutex lock_;
  std::map<std::string, FolderList, std::less<>> listings_;
};

}  // namespace velmor
