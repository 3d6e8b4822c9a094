/*
 * Plays a list of steps against a client over real loopback sockets, on a thread of its own.
 * `ScriptedServer` opens the listener and `play` runs the steps in order on one `Peer`. The peer
 * accepts a connection when a step needs one and none is current, so the step after a hang-up or a
 * freeze plays on a new one. Received bytes gather in the connection's `unread`, from which the
 * reading steps cut lines or counts. A failed `require` in a step throws, which ends the script
 * and fails the test.
 */
#include "support/scripted_server.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>
#include <linux/filter.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/handle.hpp"
#include "base/text.hpp"
#include "support/certificates.hpp"

namespace velmor::test {
namespace {

// Only a client that is stuck makes a step wait this long.
constexpr timeval kPatience{.tv_sec = 30, .tv_usec = 0};

void require(bool condition, const std::string& complaint) {
  if (!condition) throw std::runtime_error(complaint);
}

// A filter that keeps no packet: the system drops them before TCP sees them, so it acknowledges nothing.
bool drop_every_packet(int socket) {
  // A socket filter returns how many bytes of the packet to keep, so this single instruction
  // returning 0 discards it.
  sock_filter drop_all = BPF_STMT(BPF_RET | BPF_K, 0);  // NOLINT(hicpp-signed-bitwise)
  const sock_fprog program{.len = 1, .filter = &drop_all};
  return setsockopt(socket, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) == 0;
}

void play(const std::vector<Step>& script, int listener) {
  // Lives outside the `try` so that the handler can name the step: a throw from `script[2]` is
  // reported as step 3.
  std::size_t index = 0;
  try {
    Peer peer(listener);
    for (; index < script.size(); ++index) script[index](peer);
  } catch (const std::exception& error) {
    ADD_FAILURE() << "step " << index + 1 << " of the script: " << error.what();
  }
  // A further connection is refused at once.
  shutdown(listener, SHUT_RDWR);
}

}  // namespace

// `tls` stays empty until `start_tls`, and that decides whether bytes pass through OpenSSL or
// straight through the socket. Destroying a connection frees the TLS state but not the socket,
// which `Peer` closes itself.
struct Peer::Connection {
  int socket;
  Handle<SSL, SSL_free> tls{};
  std::string unread{};
};

Peer::Peer(int listener) : listener_(listener) {}

Peer::~Peer() {
  if (connection_) close(connection_->socket);
  for (const auto& connection : frozen_) close(connection->socket);
}

Peer::Connection& Peer::connection() {
  if (connection_) return *connection_;
  // The listener's receive timeout bounds this wait too, so a client that never connects fails the
  // step instead of hanging the test.
  const int socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  require(socket >= 0, "the client did not connect");
  const int enabled = 1;
  // Otherwise the system could hold back a small write until the client acknowledges the one
  // before, which would spoil the pace of `writes_slowly`.
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &enabled, sizeof enabled);
  connection_ = std::make_unique<Connection>(Connection{socket});
  return *connection_;
}

bool Peer::receive() {
  auto& [socket, tls, unread] = connection();
  std::array<char, 16384> buffer{};
  // A timeout shows as EAGAIN, while an orderly close returns 0 and leaves errno alone. A stale
  // EAGAIN would make such a close look like a stuck client.
  errno = 0;
  const auto count =
      tls ? SSL_read(tls.get(), buffer.data(), buffer.size()) : read(socket, buffer.data(), buffer.size());
  require(count > 0 || errno != EAGAIN, "the client neither spoke nor closed");
  if (count > 0) unread.append(buffer.data(), static_cast<std::size_t>(count));
  return count > 0;
}

bool Peer::write(std::string_view bytes) {
  auto& [socket, tls, unread] = connection();
  // A client may close on reading the start of an answer: the steps that hear will tell.
  if (tls) return SSL_write(tls.get(), bytes.data(), static_cast<int>(bytes.size())) > 0;
  return send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::string Peer::read_line() {
  while (!connection().unread.contains("\r\n")) require(receive(), "the client closed before the expected line");
  // The position of CR LF is the line's length: "a1 NOOP" takes 7 bytes, then 2 more are dropped.
  // Whatever follows stays in `unread` for the next step.
  std::string line = read_bytes(connection().unread.find("\r\n"));
  read_bytes(2);
  return line;
}

// A full line already in `unread` gives false at once and is left for the next step to read. Half
// a line followed by a close counts as closed.
bool Peer::closes() {
  while (!connection().unread.contains("\r\n")) {
    if (!receive()) return true;
  }
  return false;
}

std::string Peer::read_bytes(std::size_t count) {
  while (connection().unread.size() < count) require(receive(), "the client closed before the expected bytes");
  std::string bytes = connection().unread.substr(0, count);
  connection().unread.erase(0, count);
  return bytes;
}

std::string Peer::read_to_end() {
  while (receive()) {
  }
  // The connection itself stays current, so a step that waits for the close must also call
  // `hang_up` before later steps can reach a new client.
  return std::exchange(connection().unread, {});
}

bool Peer::start_tls(std::string_view certificate) {
  const Handle<SSL_CTX, SSL_CTX_free> context(SSL_CTX_new(TLS_server_method()));
  SSL_CTX_use_certificate_chain_file(context.get(), (certificate_folder() / certificate).c_str());
  SSL_CTX_use_PrivateKey_file(context.get(), (certificate_folder() / "key.pem").c_str(), SSL_FILETYPE_PEM);
  // A TLS 1.3 server sends session tickets after the handshake by default. With none, the client
  // gets only the data that the script writes.
  SSL_CTX_set_num_tickets(context.get(), 0);
  auto& [socket, tls, unread] = connection();
  // The SSL object holds its own reference to the context, which may therefore go when this
  // function returns.
  tls.reset(SSL_new(context.get()));
  SSL_set_fd(tls.get(), socket);
  return SSL_accept(tls.get()) == 1;
}

// With no current connection this waits for one first, so a script that begins with `hangs_up`
// accepts a client and drops it at once.
void Peer::hang_up() {
  close(connection().socket);
  connection_.reset();
}

void Peer::limit_receive_buffer(int bytes) {
  // Once set, the system no longer grows the buffer as it sees fit.
  require(setsockopt(connection().socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0, "cannot limit the buffer");
}

void Peer::freeze() {
  const int socket = connection().socket;
  // Whatever the client has not acknowledged would be sent again, and each copy would tell it that the link lives.
  tcp_info info{};
  // Waits at most 200 times 5 ms, about a second, for the client to acknowledge what was sent.
  for (int tries = 0; tries < 200; ++tries) {
    socklen_t size = sizeof info;
    require(getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) == 0, "cannot read the connection's state");
    if (info.tcpi_unacked == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  require(drop_every_packet(socket), "cannot freeze the link");
  // This leaves `connection_` null, so the next step accepts anew. The socket must stay open,
  // since closing it would end the frozen connection.
  frozen_.push_back(std::move(connection_));
}

std::optional<std::string> why_links_cannot_freeze() {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket < 0) return std::strerror(errno);
  std::optional<std::string> refusal;
  // The reason is copied before `close`, which may change errno.
  if (!drop_every_packet(socket)) refusal = std::strerror(errno);
  close(socket);
  return refusal;
}

// The tag is filled in when the step runs, not when it is built: after `hears("LOGIN")` has read
// "a7 LOGIN alice", "$tag NO" goes out as "a7 NO".
Step says(std::string text) {
  return [text = std::move(text)](Peer& peer) { peer.write(replace_all(text, "$tag", peer.tag) + "\r\n"); };
}

Step hears(std::string text) {
  return [text = std::move(text)](Peer& peer) {
    const std::string line = peer.read_line();
    require(line.contains(text), "expected “" + text + "”, heard “" + line + "”");
    if (line.contains(' ')) peer.tag = line.substr(0, line.find(' '));
  };
}

// The closing line is consumed but not kept. `kept` is written on the player's thread, so its
// string must outlive the script.
Step hears_until(std::string last, std::string* kept) {
  return [last = std::move(last), kept](Peer& peer) {
    for (auto line = peer.read_line(); line != last; line = peer.read_line()) {
      if (kept != nullptr) *kept += line + "\r\n";
    }
  };
}

Step hears_nothing_more() {
  return [](Peer& peer) {
    const std::string rest = peer.read_to_end();
    require(rest.empty(), "expected nothing more, heard “" + rest + "”");
    peer.hang_up();
  };
}

Step stays_silent() {
  return [](Peer& peer) {
    peer.read_to_end();
    peer.hang_up();
  };
}

// A `Step` can hold a pointer to a member function, which it then calls on the peer it is given.
Step hangs_up() { return &Peer::hang_up; }

Step freezes() { return &Peer::freeze; }

Step reads_slowly(std::size_t count, std::size_t piece, std::chrono::milliseconds pause) {
  return [=](Peer& peer) {
    constexpr int kBufferBytes = 128 * 1024;
    peer.limit_receive_buffer(kBufferBytes);
    for (std::size_t left = count; left > 0;) {
      // The last piece is cut to fit: 10 bytes in pieces of 4 are read as 4, 4 and 2. `piece` must
      // be above 0, or `left` never shrinks.
      left -= peer.read_bytes(std::min(piece, left)).size();
      std::this_thread::sleep_for(pause);
    }
  };
}

Step writes_slowly(std::string bytes, std::size_t piece, std::chrono::milliseconds pause) {
  return [bytes = std::move(bytes), piece, pause](Peer& peer) {
    for (std::size_t start = 0; start < bytes.size(); start += piece) {
      // A client that goes early is no failure here: the step ends and the script goes on.
      if (!peer.write(std::string_view(bytes).substr(start, piece))) return;
      std::this_thread::sleep_for(pause);
    }
  };
}

Step starts_tls() {
  return [](Peer& peer) { require(peer.start_tls(), "the TLS handshake failed"); };
}

Step starts_tls_as_another_host() {
  return [](Peer& peer) {
    require(!peer.start_tls("elsewhere.pem"), "the client accepted another host's certificate");
    peer.hang_up();
  };
}

// A failure inside is reported under the number of the whole group, since `play` counts it as one
// step.
Step plays(std::vector<Step> steps) {
  return [steps = std::move(steps)](Peer& peer) {
    for (const Step& step : steps) step(peer);
  };
}

ScriptedServer::ScriptedServer(std::vector<Step> script) : listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  // Accepted connections inherit these limits.
  setsockopt(listener_, SOL_SOCKET, SO_RCVTIMEO, &kPatience, sizeof kPatience);
  setsockopt(listener_, SOL_SOCKET, SO_SNDTIMEO, &kPatience, sizeof kPatience);
  // The port in `address` is 0, so the system picks a free one and `getsockname` reads it back.
  // Listening before the thread starts lets a client connect as soon as the constructor returns.
  require(
      bind(listener_, generic, size) == 0 && listen(listener_, 16) == 0 && getsockname(listener_, generic, &size) == 0,
      "cannot listen on loopback");
  port_ = ntohs(address.sin_port);
  player_ = std::jthread([script = std::move(script), listener = listener_] { play(script, listener); });
}

ScriptedServer::~ScriptedServer() {
  finish();
  close(listener_);
}

// The check allows a second call, as when a test has finished the script before the destructor
// does.
void ScriptedServer::finish() {
  if (player_.joinable()) player_.join();
}

}  // namespace velmor::test
