/*
 * Lists, creates, renames, deletes and describes the folders of an account. The listing and the
 * three changes pass their result through one helper, which remembers the folder list for the
 * account before the page gets it. `rules_save` later checks rule destinations against those
 * remembered lists without asking the server. A new command that returns a folder list must go
 * through the helper too, or that check would work on an older list.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "commands/areas.hpp"
#include "engine/engine.hpp"
#include "engine/folder_changes.hpp"
#include "engine/folders/folder_access.hpp"
#include "engine/folders/folder_list.hpp"

namespace velmor {
namespace {

/// What the user is shown of the account's folders is kept, for the checks that have no connection.
template <typename Listed>
Result<Listed> shown(const Call& call, std::string_view account_id, Result<Listed> listed) {
  // A failed call leaves the list remembered before in place, and its error goes to the page as it
  // is.
  if (listed) {
    // A plain listing is the list itself, while a change result carries it in `folders`. The
    // choice is made at compile time, since a `FolderList` has to be passed whole and the other
    // branch need not compile for it.
    if constexpr (std::is_same_v<Listed, FolderList>)
      call.engine.folder_listings.remember(account_id, *listed);
    else
      call.engine.folder_listings.remember(account_id, listed->folders);
  }
  return listed;
}

Result<FolderList> mail_folders(const Call& call, std::string_view account_id) {
  return shown(call, account_id, list_folders(call.engine.imap_pool, account_id));
}

// The answer is about one folder and holds no list, so there is nothing to remember.
Result<FolderAccess> mail_folder_access(const Call& call, std::string_view account_id, std::string_view folder) {
  return folder_access(call.engine.accounts, call.engine.imap_pool, account_id, folder);
}

Result<FolderChangeResult> folder_create(const Call& call, const std::string& account_id,
                                         const std::optional<std::string>& parent, std::string_view name) {
  return shown(call, account_id, create_folder(call.engine, account_id, parent, name));
}

Result<FolderChangeResult> folder_rename(const Call& call, const std::string& account_id, const std::string& path,
                                         std::string_view name) {
  return shown(call, account_id, rename_folder(call.engine, account_id, path, name));
}

Result<FolderChangeResult> folder_delete(const Call& call, const std::string& account_id, const std::string& path,
                                         std::uint32_t confirmed_messages) {
  return shown(call, account_id, delete_folder(call.engine, account_id, path, confirmed_messages));
}

Result<FolderDetails> folder_details(const Call& call, const std::string& account_id, const std::string& path) {
  return describe_folder(call.engine, account_id, path);
}

}  // namespace

void add_folder_commands(CommandTable& table) {
  table.add("mail_folders", Mode::Async, mail_folders, "accountId");
  table.add("mail_folder_access", Mode::Async, mail_folder_access, "accountId", "folder");
  table.add("folder_create", Mode::Async, folder_create, "accountId", "parent", "name");
  table.add("folder_rename", Mode::Async, folder_rename, "accountId", "path", "name");
  table.add("folder_delete", Mode::Async, folder_delete, "accountId", "path", "confirmedMessages");
  table.add("folder_details", Mode::Async, folder_details, "accountId", "path");
}

}  // namespace velmor
