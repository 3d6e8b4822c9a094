#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "engine/imap/inbox_reads.hpp"
#include "engine/rules/matching.hpp"
#include "engine/rules/rule_actions.hpp"
#include "engine/rules/rule_services.hpp"

namespace velmor {

/// One account's inbox, for the length of one run, scan or apply. Each call takes the pooled session for itself alone,
/// so the user's own commands get their turn in between. The mail cache follows each action in memory, but its file,
/// whose cost grows with the inbox, is written only at checkpoints and at the end.
class RuleInbox {
 public:
  RuleInbox(const RuleServices& services, std::string account_id);

  [[nodiscard]] const std::string& account_id() const { return account_id_; }

  Result<FolderMark> position();
  Result<NewHeaders> fetch_new_headers(std::size_t limit, Uid last);
  Result<HeaderRange> fetch_header_range(std::optional<std::uint32_t> end, std::uint32_t count);

  /// Downloads the message only when the headers do not decide, and then keeps it in `message` for the next rules.
  /// One that is too large to download is matched as if its body were empty.
  Result<bool> evaluate_rule_with_body(const RuleMatcher& rule, MatchContext& message);

  Result<> set_message_flag(const UidList& uids, FlagChange change);
  Result<MoveOutcome> move_messages(UidList uids, const MoveTarget& target);

  /// Between two batches or chunks: writes the cache file, unless it was written less than four seconds ago.
  void checkpoint() const { deferred_saves_.checkpoint(); }

 private:
  Result<MessageBody> fetch_body(const MessageSummary& summary);

  SessionPool& pool_;
  MailActions& actions_;
  const std::string account_id_;
  const MailCache::DeferredSaves deferred_saves_;
};

}  // namespace velmor
