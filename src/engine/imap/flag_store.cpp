/*
 * Sets or clears flags and keywords on messages, after selecting their folder and checking that it
 * can be written to. The two list functions share the selection and the batching, and report a
 * refused store in the server's words. The single-message function does the same work within one
 * step and maps a refusal differently.
 */
#include "engine/imap/flag_store.hpp"

#include "engine/errors.hpp"
#include "engine/imap/selection.hpp"
#include "engine/imap/step.hpp"

namespace velmor {
namespace {

Result<SelectedFolder> select_writable(ImapSession& session, std::string_view path) {
  VELMOR_TRY(auto folder, imap_select(with_imap_timeout(session), path));
  VELMOR_CHECK(ensure_writable_folder(folder));
  return folder;
}

Result<> store_in_batches(ImapSession& session, UidSpan uids, std::string_view flag, bool value) {
  for (const UidSpan batch : uid_batches(uids)) {
    // The time limit is renewed for each batch, so a long list is not held to the limit of a
    // single step. The first failure ends the loop.
    VELMOR_CHECK(map_error(with_imap_timeout(session).uid_store(batch, flag, value), map_server_refusal));
  }
  return {};
}

}  // namespace

Result<> imap_store_flags(ImapSession& session, std::string_view path, UidSpan uids, FlagChange change) {
  VELMOR_TRY(const auto folder, select_writable(session, path));
  // Only this flag is checked against what the folder can keep; the others are sent without
  // asking.
  if (change.flag == MailFlag::Important && !permanent_flags_allow(folder, server_name(change.flag))) {
    return fail("keywords_unsupported", "Ce serveur n’accepte pas la mention « important » sur ce dossier.");
  }
  return store_in_batches(session, uids, server_name(change.flag), change.value);
}

Result<> imap_store_keyword(ImapSession& session, std::string_view path, UidSpan uids, const KeywordChange& change) {
  if (!is_custom_keyword(change.keyword)) return fail(invalid_configuration("Mot-clé d’étiquette invalide."));
  VELMOR_TRY(const auto folder, select_writable(session, path));
  // Only adding needs the folder to accept the keyword. A removal is sent regardless.
  if (change.value && !permanent_flags_allow(folder, change.keyword)) {
    return fail("keywords_unsupported", "Ce serveur n’enregistre pas d’étiquettes personnalisées sur ce dossier.");
  }
  return store_in_batches(session, uids, change.keyword, change.value);
}

Result<> imap_store_flag(ImapSession& session, std::string_view path, Uid uid, FlagChange change) {
  // One step covers both select and store, so they share its time limit.
  const auto step = with_imap_timeout(session);
  VELMOR_TRY(const auto folder, or_engine_error(step.select(path)));
  VELMOR_CHECK(ensure_writable_folder(folder));
  return or_engine_error(step.uid_store(UidSpan(&uid, 1), server_name(change.flag), change.value));
}

}  // namespace velmor
