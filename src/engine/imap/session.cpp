/*
 * Runs the command dialogue of one IMAP connection. Sending a command gives it a fresh tag; the
 * waiting functions then read responses, pass them to the handler and stop at the status with that
 * tag, or at a continuation request. Failures of the stream or the protocol mark the session as
 * broken, after which sending and reading fail at once, whereas a refusal by the server leaves it
 * usable.
 */
#include "engine/imap/session.hpp"

#include <fmt/format.h>

namespace velmor {

// A line break would end the command early, so it is a failure. Quotes and backslashes get a
// backslash in front: a"b becomes "a\"b".
ImapResult<std::string> quote_imap_string(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\r' || c == '\n') return fail(ImapViolation{});
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

ImapResult<> ImapSession::start_tls(const net::TlsConfig& tls, std::string_view host, net::Deadline deadline) {
  // Bytes that came before the handshake were not protected by it and must not be read later as if
  // they were.
  if (parser_.has_unread_bytes()) return break_with(ImapViolation{});
  if (const auto started = stream_.start_tls(tls, host, deadline); !started) return break_with(started.error());
  return {};
}

ImapResult<> ImapSession::send_command(std::string_view command, net::Deadline deadline) {
  tag_ = fmt::format("A{}", ++commands_sent_);
  return send_bytes(fmt::format("{} {}\r\n", tag_, command), deadline);
}

ImapResult<> ImapSession::send_bytes(std::string_view bytes, net::Deadline deadline) {
  if (broken_) return fail(net::IoError::Network);
  if (const auto written = stream_.write_all(bytes, deadline); !written) return break_with(written.error());
  return {};
}

ImapResult<> ImapSession::send_bytes(std::string_view bytes, net::Progress progress) {
  if (broken_) return fail(net::IoError::Network);
  if (const auto written = stream_.write_all(bytes, progress); !written) return break_with(written.error());
  return {};
}

template <typename Limit>
ImapResult<std::optional<imap::Response>> ImapSession::next_response(Limit limit) {
  if (broken_) return fail(net::IoError::Network);
  while (true) {
    // The buffer may already hold another whole response, so the parser is asked before the
    // stream, which could wait for bytes that need not come.
    auto response = parser_.next();
    if (!response) return break_with(std::move(response).error());
    if (response->has_value()) return response;

    const auto count = stream_.read_some(parser_.free_space(), limit);
    // A timeout does not break the session here: what has arrived stays in the parser, and a later
    // call goes on from there. `listen` passes this empty result on.
    if (!count && count.error() == net::IoError::Timeout) return std::nullopt;
    if (!count) return break_with(count.error());
    parser_.received(*count);
  }
}

template <typename Limit>
ImapResult<> ImapSession::await(Awaited awaited, Limit limit, const ResponseHandler& handler) {
  while (true) {
    VELMOR_TRY(const auto response, next_response(limit));
    // Late untagged data of this command could pass for the next one's, so the session is not used
    // again.
    if (!response) return break_with(net::IoError::Timeout);
    if (awaited == Awaited::Continuation && std::holds_alternative<imap::ContinuationRequest>(*response)) return {};

    const auto* status = std::get_if<imap::StatusResponse>(&*response);
    const bool completed = status != nullptr && status->tag == tag_;
    // The response's texts are views into the parser's buffer, so the refusal takes copies.
    if (completed && status->status != imap::Status::Ok)
      return fail(ImapRefusal{std::string(status->text), std::string(status->code)});
    if (completed && awaited == Awaited::Continuation) return break_with(ImapViolation{});
    // The completing status is handed over too, so a handler can read its code.
    if (handler) handler(*response);
    if (completed) return {};
  }
}

template <typename Limit>
ImapResult<> ImapSession::complete(Limit limit, const ResponseHandler& handler) {
  auto outcome = await(Awaited::Completion, limit, handler);
  parser_.discard_read();  // A session may now stay idle for hours: not with the bytes of a large message.
  return outcome;
}

ImapResult<> ImapSession::await_completion(net::Deadline deadline, const ResponseHandler& handler) {
  return complete(deadline, handler);
}

ImapResult<> ImapSession::await_completion(net::Progress progress, const ResponseHandler& handler) {
  return complete(progress, handler);
}

ImapResult<> ImapSession::await_continuation(net::Deadline deadline, const ResponseHandler& handler) {
  return await(Awaited::Continuation, deadline, handler);
}

ImapResult<std::optional<imap::Response>> ImapSession::listen(net::Deadline deadline) {
  return next_response(deadline);
}

std::unexpected<ImapError> ImapSession::break_with(ImapError error) {
  broken_ = true;
  return fail(std::move(error));
}

}  // namespace velmor
