/*
 * Works out what may be done in a folder. The stored account is consulted first, and only a
 * writable one leads to a session, where the server's capabilities are combined with what
 * selecting the folder reveals.
 */
#include "engine/folders/folder_access.hpp"

#include "engine/imap/message_flags.hpp"
#include "engine/imap/selection.hpp"

namespace velmor {
namespace {

// Moves and UIDPLUS are properties of the server, while the read-only state and the permanent
// flags belong to the folder and are known only once it is selected. The call may therefore change
// the session's selected folder.
Result<FolderAccess> imap_folder_access(ImapSession& session, std::string_view path) {
  const auto step = with_imap_timeout(session);
  VELMOR_TRY(const auto capabilities, or_engine_error(step.capability()));
  VELMOR_TRY(const auto folder, imap_select(step, path));
  return FolderAccess{.read_only = folder.read_only,
                      .supports_move = capability_has(capabilities, "MOVE"),
                      .uidplus = capability_has(capabilities, "UIDPLUS"),
                      .keywords = permanent_flags_allow(folder, server_name(MailFlag::Important)),
                      .custom_keywords = permanent_flags_allow_custom(folder)};
}

}  // namespace

Result<FolderAccess> folder_access(const AccountStore& accounts, SessionPool& pool, std::string_view account_id,
                                   std::string_view path) {
  VELMOR_TRY(const auto account, accounts.find_account(account_id));
  // The other fields keep their default of false, so nothing is reported as possible.
  if (account.read_only) return FolderAccess{.read_only = true};
  return pool.with_imap_session(account_id, [&](ImapSession& session) { return imap_folder_access(session, path); });
}

}  // namespace velmor
