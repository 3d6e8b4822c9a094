/*
 * Creates, renames, deletes and describes folders on the IMAP server. Each operation first checks
 * that the account may be written to and fetches a fresh list, then validates the request against
 * that list. A change is sent only after those checks, and the stored rules and the mail cache are
 * touched only once the server has accepted it. The changes end with a second listing, which gives
 * the caller the tree as it now stands.
 */
#include "engine/folder_changes.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "engine/folders/folder_access.hpp"
#include "engine/folders/folder_list.hpp"
#include "engine/folders/folder_names.hpp"
#include "engine/folders/folder_steps.hpp"
#include "engine/rules/folder_references.hpp"

namespace velmor {
namespace {

constexpr std::string_view kHasSubfolders =
    "Ce dossier contient des sous-dossiers : supprimez-les ou déplacez-les d’abord.";

// The account is checked before the listing, so a refused account costs no exchange with the
// server.
Result<FolderList> list_changeable_folders(Engine& engine, std::string_view account_id) {
  VELMOR_CHECK(engine.accounts.ensure_writable_account(account_id));
  return list_folders(engine.imap_pool, account_id);
}

// Refuses, in this order, a path missing from the list, a row with no mailbox behind it, and a
// system folder. Renaming and deleting both pass through here.
Result<MailFolder> find_user_folder(const FolderList& folders, std::string_view path) {
  VELMOR_TRY(auto folder, find_folder(folders, path, MailboxUse::Changed));
  if (is_system_folder(folder))
    return fail("folder_protected", "Ce dossier système ne peut être ni renommé ni supprimé.");
  return folder;
}

Result<std::string> new_folder_path(const FolderList& folders, const std::optional<std::string>& parent_path,
                                    std::string_view entered_name) {
  VELMOR_TRY(const auto name, validate_folder_name(entered_name, folder_delimiter(folders)));
  // At the top level the path may still gain a prefix: "Factures" becomes "INBOX.Factures" when
  // the personal namespace starts with "INBOX.".
  if (!parent_path) return child_folder_path(folders, nullptr, name);
  VELMOR_TRY(const auto parent, find_folder(folders, *parent_path, MailboxUse::Parent));
  return child_folder_path(folders, &parent, name);
}

// An obstacle is a successful result holding text for the user, and an empty one means that none
// was found. A failure means that the question could not be answered. The tests on the list come
// first, so the server is asked about rights only when they settle nothing.
Result<std::optional<std::string>> deletion_obstacle(Engine& engine, std::string_view account_id,
                                                     const FolderList& folders, const MailFolder& folder) {
  if (is_system_folder(folder)) return "C’est un dossier système : il ne peut pas être supprimé.";
  if (!subfolders_of(folders, folder).empty()) return std::string(kHasSubfolders);
  // Reading the rights requires selecting the folder, which this one does not allow.
  if (!folder.selectable) return std::nullopt;
  VELMOR_TRY(const auto access, folder_access(engine.accounts, engine.imap_pool, account_id, folder.path));
  if (!access.read_only) return std::nullopt;
  return "Vos droits sur ce dossier ne permettent pas de le supprimer : il est en lecture seule sur le serveur.";
}

/// The folder is renamed by now, so a failure is only a warning.
void repoint_stored_rules(RulesStore& store, const FolderBranch& old_branch, std::string_view new_path,
                          FolderChangeResult& result) {
  std::size_t changed = 0;
  // The count reaches the result only when the update succeeds; otherwise `rules_updated` stays 0
  // beside the warning.
  if (store.update_rules([&](RuleList& rules) { changed = repoint_rules(rules, old_branch, new_path); })) {
    result.rules_updated = changed;
  } else {
    result.warning =
        "Le dossier est renommé, mais les règles qui y classent des messages n’ont pas pu être mises à jour : "
        "vérifiez-les dans Réglages › Règles.";
  }
}

}  // namespace

Result<FolderChangeResult> create_folder(Engine& engine, const std::string& account_id,
                                         const std::optional<std::string>& parent, std::string_view name) {
  VELMOR_TRY(const auto folders, list_changeable_folders(engine, account_id));
  VELMOR_TRY(const auto path, new_folder_path(folders, parent, name));
  // The comparison ignores ASCII case, so "travail" is refused beside an existing "Travail".
  VELMOR_CHECK(check_sibling_name(folders, path));
  // Creation is not repeatable: if the connection broke after the server had obeyed, a second
  // attempt would find the folder already there.
  VELMOR_CHECK(engine.imap_pool.with_imap_session_once(
      account_id, [&](ImapSession& session) { return imap_create_folder(session, path); }));

  FolderChangeResult result;
  result.path = path;
  VELMOR_TRY(result.folders, list_folders(engine.imap_pool, account_id));
  return result;
}

Result<FolderChangeResult> rename_folder(Engine& engine, const std::string& account_id, const std::string& path,
                                         std::string_view name) {
  FolderChangeResult result;
  // Stored in the result at once, so that the early return for an unchanged name already carries a
  // list.
  VELMOR_TRY(result.folders, list_changeable_folders(engine, account_id));
  VELMOR_TRY(const auto folder, find_user_folder(result.folders, path));
  const auto delimiter = folder_delimiter(result.folders, folder);
  VELMOR_TRY(const auto new_name, validate_folder_name(name, delimiter));
  const auto new_path = renamed_folder_path(folder, new_name);
  result.path = new_path;
  // Compared after trimming and encoding, so the same name typed with spaces around it sends
  // nothing to the server.
  if (new_path == path) return result;

  // The folder's own path is excluded, which allows a change of case alone, such as "travail" to
  // "Travail".
  VELMOR_CHECK(check_sibling_name(result.folders, new_path, path));
  VELMOR_CHECK(engine.imap_pool.with_imap_session_once(
      account_id, [&](ImapSession& session) { return imap_rename_folder(session, path, new_path); }));
  // Done only after the server has renamed the folder; earlier, a refusal would leave the rules
  // pointing to a path that does not exist.
  repoint_stored_rules(engine.rules, {account_id, path, delimiter}, new_path, result);
  // The cache is dropped under the old path, which no longer names this folder.
  engine.mail_cache.forget_folder_cache({account_id, path});
  VELMOR_TRY(result.folders, list_folders(engine.imap_pool, account_id));
  return result;
}

Result<FolderChangeResult> delete_folder(Engine& engine, const std::string& account_id, const std::string& path,
                                         std::uint32_t confirmed_messages) {
  VELMOR_TRY(const auto folders, list_changeable_folders(engine, account_id));
  VELMOR_TRY(const auto folder, find_user_folder(folders, path));
  // Checked on the fresh list, before anything is sent, so a folder with subfolders is never half
  // removed from here.
  if (!subfolders_of(folders, folder).empty()) return fail("folder_has_children", std::string(kHasSubfolders));
  VELMOR_CHECK(engine.imap_pool.with_imap_session_once(
      account_id, [&](ImapSession& session) { return imap_delete_folder(session, folder, confirmed_messages); }));
  engine.mail_cache.forget_folder_cache({account_id, path});

  FolderChangeResult result;
  VELMOR_TRY(result.folders, list_folders(engine.imap_pool, account_id));
  return result;
}

Result<FolderDetails> describe_folder(Engine& engine, const std::string& account_id, const std::string& path) {
  VELMOR_TRY(const auto folders, list_changeable_folders(engine, account_id));
  // Uses the general lookup rather than `find_user_folder`, so a system folder is still described
  // and the reason appears in `blocked` instead of failing the call.
  VELMOR_TRY(const auto folder, find_folder(folders, path, MailboxUse::Changed));
  FolderDetails details;
  details.path = folder.path;
  details.label = folder.label;
  for (const MailFolder& subfolder : subfolders_of(folders, folder)) details.subfolders.push_back(subfolder.label);
  // A folder that cannot be selected has no messages to count, and its count stays 0.
  if (folder.selectable) {
    const auto count = [&](ImapSession& session) { return imap_count_messages(session, path); };
    // Counting changes nothing, so it does not need the send-once call that the changes use.
    VELMOR_TRY(details.messages, engine.imap_pool.with_imap_session(account_id, count));
  }
  VELMOR_TRY(details.blocked, deletion_obstacle(engine, account_id, folders, folder));
  VELMOR_TRY(const auto rules, engine.rules.load_rules());
  details.rules = rules_moving_into_folder(rules, {account_id, path, folder_delimiter(folders, folder)});
  return details;
}

}  // namespace velmor
