/*
 * Downloads one message by UID in two rounds on the same session: the folder is examined, the
 * declared size is asked for and checked, and only then are the flags and the body fetched. Both
 * rounds use a helper that drops responses about other messages and reports `not_found` when none
 * concerns the wanted one. The pooled entry point borrows a session for the account and runs the
 * same steps on it.
 */
#include "engine/imap/message_fetch.hpp"

#include <cstdint>
#include <optional>
#include <utility>

#include "engine/errors.hpp"
#include "engine/imap/message_flags.hpp"
#include "engine/imap/step.hpp"

namespace velmor {
namespace {

constexpr std::uint32_t kMaxMessageSize = 40 * 1024 * 1024;

using FetchCommand = ImapResult<> (ImapStep::*)(Numbering, std::string_view, std::string_view,
                                                const ImapStep::FetchHandler&) const;

/// Hands over the responses about one message. There may be several: a server reports changed flags whenever it likes.
Result<> fetch_items(const ImapStep& step, FetchCommand command, Uid uid, std::string_view items,
                     const ImapStep::FetchHandler& handler) {
  bool found = false;
  const auto filter = [&](const imap::FetchResponse& response) {
    if (response.uid != uid) return;
    found = true;
    handler(response);
  };
  VELMOR_CHECK(or_engine_error((step.*command)(Numbering::Uids, std::to_string(uid), items, filter)));
  if (!found) return fail(not_found("Message"));
  return {};
}

Result<> check_declared_size(const ImapStep& step, Uid uid) {
  std::optional<std::uint32_t> size;
  VELMOR_CHECK(fetch_items(step, &ImapStep::fetch, uid, "(UID RFC822.SIZE)", [&](const imap::FetchResponse& response) {
    if (!size) size = response.size;
  }));
  // An empty optional compares less than a number, so a message with no declared size goes on to
  // the download. Exactly 40 MiB still passes.
  if (size > kMaxMessageSize) return fail(too_large());
  return {};
}

}  // namespace

Result<FetchedMessage> fetch_message_by_uid(ImapSession& session, std::string_view folder, Uid uid) {
  const auto step = with_imap_timeout(session);
  VELMOR_CHECK(examine_with_validity(step, folder));
  VELMOR_CHECK(check_declared_size(step, uid));

  std::optional<FetchedMessage> message;
  const auto keep = [&](const imap::FetchResponse& response) {
    // A mere flag notice has no body and is passed over. Of several bodies the first is kept, with
    // the flags of that same response.
    if (message || !response.body) return;
    const auto flags = MessageFlags::of(response);
    message = {.raw = std::string(*response.body), .seen = flags.seen, .flagged = flags.flagged};
  };
  VELMOR_CHECK(fetch_items(step, &ImapStep::download, uid, "(UID FLAGS BODY.PEEK[])", keep));
  // The server answered for this UID but sent no body.
  if (!message) return fail(protocol_error());
  return *std::move(message);
}

Result<FetchedMessage> fetch_message(SessionPool& pool, std::string_view account_id, std::string_view folder, Uid uid) {
  return pool.with_imap_session(account_id,
                                [&](ImapSession& session) { return fetch_message_by_uid(session, folder, uid); });
}

}  // namespace velmor
