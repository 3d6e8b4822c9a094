/*
 * Appends a message that has already gone out to the account's Sent folder over IMAP, and turns
 * every outcome into a SentCopy with a sentence for the user, so that trouble with the copy never
 * reads as a failed send.
 */
#include "engine/send/sent_copy.hpp"

#include <utility>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/folders/folder_list.hpp"
#include "engine/folders/role_folders.hpp"
#include "engine/imap/append.hpp"

namespace velmor {
namespace {

SentCopy failed_copy(const EngineError& error) {
  return {CopyStatus::Failed,
          fmt::format("Le message est parti, mais sa copie n’a pas pu être enregistrée dans « Envoyés » : {}",
                      error.message)};
}

/// Fails only when the copy is known not to be stored, since the pool may answer a failure with a second attempt.
Result<SentCopy> append_sent_copy(ImapSession& session, std::string_view message) {
  VELMOR_TRY(auto folders, imap_list_folders(session));
  VELMOR_TRY(const auto sent, imap_role_folder(session, folders, FolderRole::Sent));

  const auto appended = imap_append_seen(session, sent.path, message);
  if (appended) return SentCopy{CopyStatus::Saved, fmt::format("Copie enregistrée dans « {} ».", sent.label)};
  // An append that ended in doubt is returned as a value and not as an error. As an error it could
  // make the pool run this function again and file the message twice.
  if (appended.error().may_be_stored) return failed_copy(appended.error().error);
  return fail(appended.error().error);
}

}  // namespace

SentCopy store_sent_copy(SessionPool& pool, const AccountConfig& account, std::string_view message) {
  if (account.read_only) {
    return {CopyStatus::Skipped,
            "Mode consultation : aucune copie n’a été déposée dans « Envoyés ». "
            "Pour l’autoriser : Réglages › Comptes › Général."};
  }
  auto copy =
      pool.with_imap_session(account.id, [&](ImapSession& session) { return append_sent_copy(session, message); });
  // Both kinds of failure meet in the same status: doubt arrives inside a successful result, and a
  // certain failure arrives as the pool's error.
  return copy ? *std::move(copy) : failed_copy(copy.error());
}

}  // namespace velmor
