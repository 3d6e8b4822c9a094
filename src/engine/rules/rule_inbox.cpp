/*
 * Ties the session pool, the mail actions and one account id together, so that rule code can work
 * on the inbox without naming either. Position and header reads run as callbacks on a session from
 * the pool, while flag changes and moves go to the mail actions. Matching tries the headers first
 * and fetches a body only when they leave the answer open.
 */
#include "engine/rules/rule_inbox.hpp"

#include <utility>

#include "engine/imap/message_fetch.hpp"
#include "mime/message.hpp"

namespace velmor {

// `deferred_saves_` is declared last and so initialised last: it uses `actions_` and
// `account_id_`, which must be set by then. It reads the member, since the parameter has been
// moved from.
RuleInbox::RuleInbox(const RuleServices& services, std::string account_id)
    : pool_(services.pool),
      actions_(services.actions),
      account_id_(std::move(account_id)),
      deferred_saves_(actions_.defer_saves(account_id_, kInbox)) {}

Result<FolderMark> RuleInbox::position() {
  return pool_.with_imap_session(account_id_, [](ImapSession& session) { return imap_inbox_mark(session, kInbox); });
}

Result<NewHeaders> RuleInbox::fetch_new_headers(std::size_t limit, Uid last) {
  return pool_.with_imap_session(
      account_id_, [&](ImapSession& session) { return imap_fetch_new_headers(session, kInbox, limit, last); });
}

Result<HeaderRange> RuleInbox::fetch_header_range(std::optional<std::uint32_t> end, std::uint32_t count) {
  return pool_.with_imap_session(
      account_id_, [&](ImapSession& session) { return fetch_inbox_header_range(session, kInbox, end, count); });
}

Result<bool> RuleInbox::evaluate_rule_with_body(const RuleMatcher& rule, MatchContext& message) {
  const MatchOutcome outcome = rule.match_conditions(message);
  if (outcome != MatchOutcome::NeedsBody) return outcome == MatchOutcome::Yes;
  VELMOR_TRY(auto body, fetch_body(message.summary()));
  message.set_body(std::move(body));
  // Matches from the start again, now with the body set; anything but `Yes` counts as no match.
  return rule.match_conditions(message) == MatchOutcome::Yes;
}

Result<MessageBody> RuleInbox::fetch_body(const MessageSummary& summary) {
  const auto fetched = fetch_message(pool_, account_id_, kInbox, summary.uid);
  // Without the raw message there are no parsed attachments to count, so the summary's flag stands
  // in. This must come before the general failure below, which would end the evaluation with an
  // error.
  if (!fetched && fetched.error().code == "too_large") return MessageBody{"", summary.has_attachments};
  if (!fetched) return fail(fetched.error());
  const auto message = mime::parse_message(fetched->raw);
  return MessageBody{message.text().value_or(""), !message.attachments.empty()};
}

Result<> RuleInbox::set_message_flag(const UidList& uids, FlagChange change) {
  return actions_.set_message_flag(account_id_, kInbox, uids, change);
}

// Uses the same `MailboxUse` as the check of rule destinations.
Result<MoveOutcome> RuleInbox::move_messages(UidList uids, const MoveTarget& target) {
  return actions_.move_messages(account_id_, kInbox, std::move(uids), target, MailboxUse::RuleFolder);
}

}  // namespace velmor
