#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "engine/accounts/account_store.hpp"
#include "engine/folders/message_move.hpp"
#include "engine/imap/message_flags.hpp"
#include "engine/imap/session_pool.hpp"
#include "engine/mail_cache/mail_cache.hpp"

namespace velmor {

/// What the user and the rules do to messages: refused in consultation mode, done on the server, then mirrored in the
/// mail cache by a line of the folder's journal, whatever the folder's size.
class MailActions {
 public:
  MailActions(const AccountStore& accounts, SessionPool& pool, MailCache& cache)
      : accounts_(accounts), pool_(pool), cache_(cache) {}

  // An empty list succeeds without a connection.
  Result<> set_message_flag(std::string_view account_id, std::string_view folder, UidSpan uids, FlagChange change);
  Result<> set_message_keyword(std::string_view account_id, std::string_view folder, UidSpan uids,
                               const KeywordChange& change);

  /// One message, on the server only.
  Result<> store_message_flag(std::string_view account_id, std::string_view folder, Uid uid, FlagChange change);

  /// The UIDs may come in any order. Never retried. `use` words the refusal of a row that is no mailbox.
  Result<MoveOutcome> move_messages(std::string_view account_id, std::string_view folder, UidList uids,
                                    const MoveTarget& target, MailboxUse use = MailboxUse::Destination);

  /// Keep this across a run of many actions on a folder: its file is then written at the end, not after each.
  [[nodiscard]] MailCache::DeferredSaves defer_saves(std::string_view account_id, std::string_view folder);

 private:
  const AccountStore& accounts_;
  SessionPool& pool_;
  MailCache& cache_;
};

}  // namespace velmor
