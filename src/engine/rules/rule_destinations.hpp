#pragma once

#include <span>
#include <string_view>

#include "base/result.hpp"
#include "engine/folders/mail_folder.hpp"
#include "engine/rules/rule.hpp"

namespace velmor {

/// The folders of one account, as the user was last shown them.
struct AccountFolders {
  std::string_view account_id;
  const FolderList& folders;
};

/// Fails as the rule job and the import do, naming the row, for a rule that would file mail into a row that no mailbox
/// stands behind, on every account that it concerns and whose folders are known. Only a new folder is judged: a rule
/// that `stored` holds with that folder already keeps it, and its runs say why they file nothing.
Result<> check_rule_destinations(std::span<const Rule> rules, std::span<const Rule> stored,
                                 std::span<const AccountFolders> listings);

}  // namespace velmor
