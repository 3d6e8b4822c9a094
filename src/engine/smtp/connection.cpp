/*
 * Carries SMTP commands and replies over one stream, giving each operation its own time limit and
 * mapping stream errors to engine errors. All replies come through read_smtp_reply, which feeds
 * the parser until it yields a whole one. Bytes that arrive beyond that reply stay in the parser
 * for the next call.
 */
#include "engine/smtp/connection.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <tuple>

#include "engine/errors.hpp"

namespace velmor {
namespace {

constexpr std::size_t kReadBufferBytes = 8192;

}  // namespace

Result<SmtpConnection> SmtpConnection::connect(std::string_view host, std::uint16_t port,
                                               const SmtpTransport& transport) {
  const auto deadline = net::deadline_in(transport.limits.step);
  VELMOR_TRY(auto stream, map_error(net::Stream::connect(host, port, deadline, transport.stop), map_io_error));
  return SmtpConnection(std::move(stream), transport.limits);
}

Result<> SmtpConnection::start_tls(const net::TlsConfig& tls, std::string_view host) {
  // Anyone on the path may have written these bytes, and they would pass for replies of the encrypted session.
  if (replies_.has_unread_bytes()) return fail(protocol_error());
  return map_error(stream_.start_tls(tls, host, net::deadline_in(limits_.step)), map_io_error);
}

Result<SmtpReply> SmtpConnection::smtp_command(std::string_view command) {
  // A line break would end the command early and make the server read the rest as a command of its
  // own.
  if (command.find_first_of("\r\n") != std::string_view::npos) {
    return fail("invalid_address", "Une adresse contient un saut de ligne.");
  }
  VELMOR_CHECK(smtp_write_data(std::string(command) + "\r\n"));
  return read_smtp_reply(net::deadline_in(limits_.step));
}

Result<> SmtpConnection::smtp_write_data(std::string_view bytes) {
  return map_error(stream_.write_all(bytes, net::deadline_in(limits_.step)), map_io_error);
}

Result<> SmtpConnection::smtp_write_message(std::string_view bytes) {
  return map_error(stream_.write_all(bytes, net::Progress{limits_.progress}), map_io_error);
}

void SmtpConnection::smtp_quit() {
  // One deadline covers both the write and the reply, so a silent server cannot hold the caller
  // for twice the limit.
  const auto deadline = net::deadline_in(limits_.quit);
  if (stream_.write_all("QUIT\r\n", deadline)) std::ignore = read_smtp_reply(deadline);
}

Result<SmtpReply> SmtpConnection::read_smtp_reply(net::Deadline deadline) {
  std::array<char, kReadBufferBytes> buffer{};
  while (true) {
    // The parser is asked before the stream, because an earlier read may already have brought this
    // reply. Reading first could then wait for bytes that never come.
    VELMOR_TRY(auto reply, replies_.next_reply());
    if (reply) return *std::move(reply);

    const auto size = stream_.read_some(buffer, deadline);
    if (!size) {
      // A connection lost in the middle of a line counts as a malformed reply. Other errors, such
      // as a timeout with the same bytes pending, keep their own meaning.
      const bool ended_inside_a_line = size.error() == net::IoError::Network && replies_.has_unread_bytes();
      return fail(ended_inside_a_line ? protocol_error() : map_io_error(size.error()));
    }
    replies_.feed({buffer.data(), *size});
  }
}

}  // namespace velmor
