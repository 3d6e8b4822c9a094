#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string_view>
#include <utility>

#include "base/result.hpp"
#include "engine/smtp/reply.hpp"
#include "net/stream.hpp"
#include "net/tls_config.hpp"

namespace velmor {

struct SmtpTimeLimits {
  /// To connect, for a handshake, for each write and for each reply.
  std::chrono::milliseconds step = std::chrono::seconds(30);
  /// For the message itself: how long the server may take none of its bytes, however long the whole takes.
  std::chrono::milliseconds progress = std::chrono::seconds(30);
  /// For the reply to the message, which servers give after scanning it.
  std::chrono::milliseconds verdict = std::chrono::seconds(180);
  /// For QUIT and its reply together.
  std::chrono::milliseconds quit = std::chrono::seconds(5);
};

/// What every SMTP connection of the program shares.
struct SmtpTransport {
  net::TlsConfig tls;
  std::stop_token stop;
  SmtpTimeLimits limits{};
};

/// Commands and replies over one stream, in the clear or encrypted, one at a time. Destroying it closes the stream.
/// A reply is returned whatever its code.
class SmtpConnection {
 public:
  static Result<SmtpConnection> connect(std::string_view host, std::uint16_t port, const SmtpTransport& transport);

  /// Fails with `protocol` if the server has sent anything ahead of the handshake.
  Result<> start_tls(const net::TlsConfig& tls, std::string_view host);

  Result<SmtpReply> read_greeting() { return read_smtp_reply(net::deadline_in(limits_.step)); }
  /// Refuses a command that holds a line break.
  Result<SmtpReply> smtp_command(std::string_view command);
  Result<> smtp_write_data(std::string_view bytes);
  /// The message, which may take minutes on a slow uplink: only a server that stops taking it fails it.
  Result<> smtp_write_message(std::string_view bytes);
  Result<SmtpReply> read_verdict() { return read_smtp_reply(net::deadline_in(limits_.verdict)); }
  /// Takes leave, whatever comes of it.
  void smtp_quit();

 private:
  SmtpConnection(net::Stream stream, SmtpTimeLimits limits) : stream_(std::move(stream)), limits_(limits) {}

  Result<SmtpReply> read_smtp_reply(net::Deadline deadline);

  net::Stream stream_;
  SmtpTimeLimits limits_;
  SmtpReplyParser replies_;
};

}  // namespace velmor
