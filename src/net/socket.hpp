#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string_view>

#include "net/deadline.hpp"
#include "net/io_error.hpp"

/// The operating system's sockets: socket.cpp is the one file of this layer that another system replaces.
namespace velmor::net {

/// How the system probes a connection that has carried nothing for a while. Home routers, mobile networks and
/// firewalls forget idle connections without a word, and only an unanswered probe tells.
struct KeepAlive {
  std::chrono::seconds idle{90};
  std::chrono::seconds interval{20};
  int probes = 4;

  bool operator==(const KeepAlive&) const = default;
};

/// A connected TCP socket whose waits end at their deadline, or at once when the stop is requested.
class Socket {
 public:
  static IoResult<Socket> connect(std::string_view host, std::uint16_t port, Deadline deadline, std::stop_token stop,
                                  std::optional<KeepAlive> keepalive = std::nullopt);

  Socket(Socket&&) noexcept;
  Socket& operator=(Socket&&) noexcept;
  ~Socket();

  /// Each moves at least one byte.
  IoResult<std::size_t> receive(std::span<char> buffer, Deadline deadline);
  IoResult<std::size_t> send(std::string_view bytes, Deadline deadline);

  /// As the system reads it back; none when probes are off.
  [[nodiscard]] std::optional<KeepAlive> keepalive() const;

 private:
  class Descriptor;
  explicit Socket(std::unique_ptr<Descriptor> descriptor);

  std::unique_ptr<Descriptor> descriptor_;
};

/// The 4 or 16 bytes of the IP address in a `sockaddr`; empty for any other family.
std::span<const std::uint8_t> ip_address_of(const void* socket_address);

/// A new socket that child processes do not inherit, or -1.
int open_socket(int family, int type, int protocol);

}  // namespace velmor::net
