#pragma once

#include <string_view>

#include "base/result.hpp"
#include "engine/accounts/account_store.hpp"
#include "engine/imap/session_pool.hpp"

namespace velmor {

/// What the server lets the program do in a folder.
struct FolderAccess {
  bool read_only = false;
  bool supports_move = false;
  bool uidplus = false;
  /// The important mark is stored.
  bool keywords = false;
  bool custom_keywords = false;

  static void fields(auto& self, auto&& field) {
    field("readOnly", self.read_only);
    field("supportsMove", self.supports_move);
    field("uidplus", self.uidplus);
    field("keywords", self.keywords);
    field("customKeywords", self.custom_keywords);
  }
};

/// An account in consultation mode may do nothing, and its server is not asked.
Result<FolderAccess> folder_access(const AccountStore& accounts, SessionPool& pool, std::string_view account_id,
                                   std::string_view path);

}  // namespace velmor
