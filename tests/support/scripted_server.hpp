#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/accounts/account.hpp"

/// A peer on loopback that plays a script, for what a real server will not do:
///
///     ScriptedServer server{starts_tls(), says("* OK ready"), hears("LOGIN"), says("$tag NO"), hears_nothing_more()};
///
/// The test fails when the client departs from the script, or leaves it unfinished.
namespace velmor::test {

/// The server's end of the current connection, which is accepted when it is first used. A failure throws, and that
/// ends the script.
class Peer {
 public:
  explicit Peer(int listener);
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  ~Peer();

  /// False when the client has gone.
  bool write(std::string_view bytes);
  /// Without its CR LF.
  std::string read_line();
  /// Whether the client closes before it sends another line.
  bool closes();
  std::string read_bytes(std::size_t count);
  /// All that the client sends until it closes.
  std::string read_to_end();
  /// With a certificate of `certificate_folder`. False when the handshake fails.
  bool start_tls(std::string_view certificate = "cert.pem");
  void hang_up();
  /// Answers nothing more on this connection, not even at the TCP level, as a link that a router has forgotten: the
  /// client's probes go unanswered. The connection stays open until the script ends; later steps play on the next.
  void freeze();
  /// Keeps the system from holding more than this for the server to read, so that the client's pace follows the reads.
  void limit_receive_buffer(int bytes);
  [[nodiscard]] bool is_connected() const { return connection_ != nullptr; }

  /// The first word of the last line that `hears` matched, unless that line was one word only, as DONE is.
  std::string tag;

 private:
  struct Connection;
  Connection& connection();
  bool receive();

  const int listener_;
  std::unique_ptr<Connection> connection_;
  std::vector<std::unique_ptr<Connection>> frozen_;
};

using Step = std::function<void(Peer&)>;

/// Sends the text and CR LF in one write, with "$tag" replaced.
Step says(std::string text);
/// Reads a line, which must contain the text.
Step hears(std::string text);
/// Reads lines up to one that is exactly `last`, and keeps them, with their CR LF, in `kept` when that is given.
Step hears_until(std::string last, std::string* kept = nullptr);
/// Waits for the client to close without another byte. Later steps play on the next connection.
Step hears_nothing_more();
/// Says nothing until the client closes. Later steps play on the next connection.
Step stays_silent();
/// Closes. Later steps play on the next connection.
Step hangs_up();
/// See `Peer::freeze`.
Step freezes();
/// Why this system refuses what `freezes` needs, or nothing when it allows it. Some kernels keep socket filters for
/// root (`kernel.unprivileged_bpf_disabled`).
std::optional<std::string> why_links_cannot_freeze();
/// Takes `count` bytes a piece at a time, with a pause after each, as a server behind a slow link does.
Step reads_slowly(std::size_t count, std::size_t piece, std::chrono::milliseconds pause);
/// Sends the bytes a piece at a time, with a pause after each, until the client goes.
Step writes_slowly(std::string bytes, std::size_t piece, std::chrono::milliseconds pause);
Step starts_tls();
/// Offers a certificate for another host, which the client must refuse.
Step starts_tls_as_another_host();
/// Several steps as one, such as a login that many scripts share.
Step plays(std::vector<Step> steps);

class ScriptedServer {
 public:
  ScriptedServer(std::initializer_list<Step> script) : ScriptedServer(std::vector<Step>(script)) {}
  explicit ScriptedServer(std::vector<Step> script);
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;
  ~ScriptedServer();

  /// Waits for the script's end; what its steps kept may then be read. The client must have made its last connection.
  void finish();

  [[nodiscard]] std::uint16_t port() const { return port_; }
  [[nodiscard]] ImapSettings settings(SecurityMode security = SecurityMode::Tls) const {
    return {"127.0.0.1", port_, security, "alice"};
  }

 private:
  int listener_;
  std::uint16_t port_ = 0;
  std::jthread player_;
};

}  // namespace velmor::test
