#include "engine/imap/append.hpp"

#include <fmt/format.h>

namespace velmor {
namespace {

ImapResult<> send_literal(ImapSession& session, std::string_view path, std::string_view message,
                          net::Deadline deadline) {
  VELMOR_TRY(const auto mailbox, quote_imap_string(path));
  VELMOR_CHECK(session.send_command(fmt::format(R"(APPEND {} (\Seen) {{{}}})", mailbox, message.size()), deadline));
  VELMOR_CHECK(session.await_continuation(deadline));
  return session.send_bytes(message, deadline);
}

ImapResult<> end_command(ImapSession& session, net::Deadline deadline) {
  VELMOR_CHECK(session.send_bytes("\r\n", deadline));
  return session.await_completion(deadline);
}

}  // namespace

Result<void, AppendFailure> imap_append_seen(ImapSession& session, std::string_view path, std::string_view message) {
  const auto deadline = net::deadline_in(session.limits().step);
  if (const auto sent = send_literal(session, path, message, deadline); !sent) {
    return fail(AppendFailure{map_imap_error(sent.error()), false});
  }
  return map_error(end_command(session, deadline), [](const ImapError& error) {
    return AppendFailure{map_imap_error(error), !std::holds_alternative<ImapRefusal>(error)};
  });
}

}  // namespace velmor
