#include "engine/imap/append.hpp"

#include <chrono>

#include <fmt/format.h>

#include "engine/errors.hpp"

namespace velmor {
namespace {

ImapResult<> announce_literal(ImapSession& session, std::string_view path, std::size_t size, net::Deadline deadline) {
  VELMOR_TRY(const auto mailbox, quote_imap_string(path));
  VELMOR_CHECK(session.send_command(fmt::format(R"(APPEND {} (\Seen) {{{}}})", mailbox, size), deadline));
  return session.await_continuation(deadline);
}

ImapResult<> end_command(ImapSession& session, net::Deadline deadline) {
  VELMOR_CHECK(session.send_bytes("\r\n", deadline));
  return session.await_completion(deadline);
}

/// A refusal says why, such as a full mailbox, and the server's words are the user's one clue. It still counts as
/// transient: a session that has gone stale may refuse what a new one takes, and the pool tries once more.
EngineError append_error(const ImapError& error) {
  if (!std::holds_alternative<ImapRefusal>(error)) return map_imap_error(error);
  return {protocol_error().code, map_server_refusal(error).message};
}

}  // namespace

Result<void, AppendFailure> imap_append_seen(ImapSession& session, std::string_view path, std::string_view message) {
  auto deadline = net::deadline_in(session.limits().step);
  auto sent = announce_literal(session, path, message.size(), deadline);
  if (sent) {
    // The message itself takes as long as the uplink needs: the step's limit is for the server's own answers.
    const auto literal_start = std::chrono::steady_clock::now();
    sent = session.send_bytes(message, net::Progress{session.limits().literal_progress});
    deadline += std::chrono::steady_clock::now() - literal_start;
  }
  if (!sent) return fail(AppendFailure{append_error(sent.error()), false});
  return map_error(end_command(session, deadline), [](const ImapError& error) {
    return AppendFailure{append_error(error), !std::holds_alternative<ImapRefusal>(error)};
  });
}

}  // namespace velmor
