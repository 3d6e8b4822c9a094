/*
 * Changes messages on the server through a pooled session, once the account is known to be
 * writable, and then brings the cache in line. A step that fails returns before the cache is
 * touched. Marks are mirrored after the session call has returned, a move from inside it, and the
 * flag of a single message leaves the cache alone.
 */
#include "engine/mail_actions/mail_actions.hpp"

#include <algorithm>
#include <utility>

#include "engine/errors.hpp"
#include "engine/imap/flag_store.hpp"

namespace velmor {

Result<> MailActions::set_message_flag(std::string_view account_id, std::string_view folder, UidSpan uids,
                                       FlagChange change) {
  VELMOR_CHECK(accounts_.ensure_writable_account(account_id));
  // Comes after the check, so that an empty list still fails on an account that is not writable.
  if (uids.empty()) return {};
  VELMOR_CHECK(pool_.with_imap_session(
      account_id, [&](ImapSession& session) { return imap_store_flags(session, folder, uids, change); }));
  cache_.mark({std::string(account_id), std::string(folder)}, uids, change);
  return {};
}

Result<> MailActions::set_message_keyword(std::string_view account_id, std::string_view folder, UidSpan uids,
                                          const KeywordChange& change) {
  VELMOR_CHECK(accounts_.ensure_writable_account(account_id));
  if (uids.empty()) return {};
  VELMOR_CHECK(pool_.with_imap_session(
      account_id, [&](ImapSession& session) { return imap_store_keyword(session, folder, uids, change); }));
  cache_.mark({std::string(account_id), std::string(folder)}, uids, change);
  return {};
}

Result<> MailActions::store_message_flag(std::string_view account_id, std::string_view folder, Uid uid,
                                         FlagChange change) {
  VELMOR_CHECK(accounts_.ensure_writable_account(account_id));
  // The cached row, if there is one, keeps its old flag until something else updates it.
  return pool_.with_imap_session(account_id,
                                 [&](ImapSession& session) { return imap_store_flag(session, folder, uid, change); });
}

Result<MoveOutcome> MailActions::move_messages(std::string_view account_id, std::string_view folder, UidList uids,
                                               const MoveTarget& target, MailboxUse use) {
  VELMOR_CHECK(accounts_.ensure_writable_account(account_id));
  // The move and the cache both get ascending UIDs without duplicates: 7, 3, 7 becomes 3, 7.
  uids = sorted_uids(std::move(uids));
  if (uids.empty()) return fail(invalid_configuration("Aucun message à déplacer."));
  const FolderKey key{std::string(account_id), std::string(folder)};
  VELMOR_TRY(auto outcome, pool_.with_imap_session_once(account_id, [&](ImapSession& session) -> Result<MoveOutcome> {
    VELMOR_TRY(auto moved, imap_move_messages(session, folder, uids, target, use));
    // Messages moved into their own folder are reported as missing, but they are still there. The cache lets the
    // others go before the session does, so that no refresh can count them out first and the move once more.
    if (moved.target_path != folder) cache_.remove(key, moved.moved, moved.missing);
    return moved;
  }));
  // Read once the move is mirrored, so that the counts take the removal into account. With 500
  // present and 200 rows, total is 500, known is 200 and complete is false. Should the rows
  // outnumber present, total is their number and complete is true.
  outcome.source = cache_.read(key, [](const FolderCache& cache) {
    const std::size_t known = cache.messages.size();
    return SourceCounts{.total = static_cast<std::uint32_t>(std::max<std::size_t>(cache.present, known)),
                        .known = known,
                        .complete = known >= cache.present};
  });
  return outcome;
}

MailCache::DeferredSaves MailActions::defer_saves(std::string_view account_id, std::string_view folder) {
  return {cache_, {std::string(account_id), std::string(folder)}};
}

}  // namespace velmor
