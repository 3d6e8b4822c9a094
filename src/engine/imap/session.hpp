#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/imap/imap_error.hpp"
#include "engine/imap/namespaces.hpp"
#include "engine/imap/response.hpp"
#include "engine/imap/response_parser.hpp"
#include "net/stream.hpp"

namespace velmor {

struct ImapLimits {
  /// For each of TCP, the TLS handshake, the greeting and STARTTLS.
  std::chrono::milliseconds connect = std::chrono::seconds(20);
  /// For the login, and for each step of an operation, however many commands it sends.
  std::chrono::milliseconds step = std::chrono::seconds(90);
  std::chrono::milliseconds liveness = std::chrono::seconds(10);
  std::chrono::milliseconds logout = std::chrono::seconds(5);
  /// For a literal such as a message to store: how long the server may take none of its bytes, however long the
  /// whole takes on a slow uplink.
  std::chrono::milliseconds literal_progress = std::chrono::seconds(60);
  /// For the answer that brings a whole message, whose bytes may each take as long as `step` to come. On a slow
  /// downlink the whole takes minutes: 40 MiB at 2 Mbit/s, three.
  std::chrono::milliseconds download = std::chrono::minutes(30);
  /// A dead link is found within three minutes of silence, in IDLE as anywhere.
  net::KeepAlive keepalive{};
};

/// The one way to put outside text in a command. Refuses a line break, which would start another command.
ImapResult<std::string> quote_imap_string(std::string_view text);

/// One connection, used by one thread at a time: it tags commands and reads responses. Operations speak through an
/// `ImapStep`. Any failure that leaves an answer half read breaks the session for good: every later call then fails at
/// once, rather than take that answer for its own. Destruction closes the connection without LOGOUT.
class ImapSession {
 public:
  /// The response lives until the handler returns.
  using ResponseHandler = std::function<void(const imap::Response&)>;

  ImapSession(net::Stream stream, ImapLimits limits) : stream_(std::move(stream)), limits_(limits) {}

  [[nodiscard]] const ImapLimits& limits() const { return limits_; }
  /// As the system will probe the connection.
  [[nodiscard]] std::optional<net::KeepAlive> keepalive() const { return stream_.keepalive(); }

  /// Fails when the server has sent more than was read: those bytes came in the clear, and anyone may have forged them.
  ImapResult<> start_tls(const net::TlsConfig& tls, std::string_view host, net::Deadline deadline);

  /// Sends the command under a new tag.
  ImapResult<> send_command(std::string_view command, net::Deadline deadline);
  /// Sends what a continuation request asked for.
  ImapResult<> send_bytes(std::string_view bytes, net::Deadline deadline);
  ImapResult<> send_bytes(std::string_view bytes, net::Progress progress);

  /// These hand over what arrives until the last command's completion or continuation request. The handler also
  /// sees a completion with OK; one with NO or BAD is an `ImapRefusal`.
  ImapResult<> await_completion(net::Deadline deadline, const ResponseHandler& handler = {});
  /// For an answer as large as a message, which takes as long as the downlink needs so long as its bytes keep coming.
  ImapResult<> await_completion(net::Progress progress, const ResponseHandler& handler = {});
  ImapResult<> await_continuation(net::Deadline deadline, const ResponseHandler& handler = {});

  /// The next response, which lives until the next read. None when the deadline came first, which breaks nothing.
  ImapResult<std::optional<imap::Response>> listen(net::Deadline deadline);

  /// What the server said of its namespaces, once per connection, since they do not change while it lasts. None until
  /// it has been asked.
  std::optional<Namespaces>& known_namespaces() { return namespaces_; }
  /// What the server said that it can do, once per connection. None until it has been asked.
  std::optional<std::vector<std::string>>& known_capabilities() { return capabilities_; }

 private:
  enum class Awaited { Completion, Continuation };

  template <typename Limit>
  ImapResult<std::optional<imap::Response>> next_response(Limit limit);
  template <typename Limit>
  ImapResult<> await(Awaited awaited, Limit limit, const ResponseHandler& handler);
  template <typename Limit>
  ImapResult<> complete(Limit limit, const ResponseHandler& handler);
  std::unexpected<ImapError> break_with(ImapError error);

  net::Stream stream_;
  ImapLimits limits_;
  imap::ResponseParser parser_;
  std::uint64_t commands_sent_ = 0;
  std::string tag_;
  bool broken_ = false;
  std::optional<Namespaces> namespaces_;
  std::optional<std::vector<std::string>> capabilities_;
};

}  // namespace velmor
