#include "net/socket.hpp"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/handle.hpp"

namespace velmor::net {
namespace {

using Addresses = Handle<addrinfo, freeaddrinfo>;
using Clock = Deadline::clock;

Addresses look_up(const std::string& host, std::uint16_t port, int flags) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  return Addresses(getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) == 0 ? found : nullptr);
}

/// `getaddrinfo` cannot be cancelled, so it runs on a thread that is abandoned when nobody waits any more.
IoResult<Addresses> resolve(const std::string& host, std::uint16_t port, Deadline deadline,
                            const std::stop_token& stop) {
  if (Addresses literal = look_up(host, port, AI_NUMERICHOST)) return literal;

  struct Lookup {
    std::mutex mutex;
    std::condition_variable_any ended;
    std::optional<Addresses> addresses;
  };
  const auto lookup = std::make_shared<Lookup>();
  std::thread([=] {
    Addresses found = look_up(host, port, 0);
    const std::scoped_lock guard(lookup->mutex);
    lookup->addresses = std::move(found);
    lookup->ended.notify_all();
  }).detach();

  std::unique_lock guard(lookup->mutex);
  lookup->ended.wait_until(guard, stop, deadline, [&] { return lookup->addresses.has_value(); });
  if (!lookup->addresses) return fail(stop.stop_requested() ? IoError::Stopped : IoError::Timeout);
  if (!*lookup->addresses) return fail(IoError::Network);
  return std::move(*lookup->addresses);
}

template <typename T>
std::span<const std::uint8_t> bytes_of(const T& address) {
  return {reinterpret_cast<const std::uint8_t*>(&address), sizeof address};
}

}  // namespace

class Socket::Descriptor {
 public:
  Descriptor(const addrinfo& address, std::stop_token stop)
      : number_(open_socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK, address.ai_protocol)),
        stop_(std::move(stop)) {
    // Shutting a socket down wakes whoever waits on it, even while it connects.
    on_stop_.emplace(stop_, [this] { shutdown(number_, SHUT_RDWR); });
  }

  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  ~Descriptor() {
    on_stop_.reset();
    if (number_ >= 0) close(number_);
  }

  IoResult<> connect(const addrinfo& address, Deadline deadline, const std::optional<KeepAlive>& keepalive) {
    if (::connect(number_, address.ai_addr, address.ai_addrlen) != 0 && errno != EINPROGRESS) return broken();
    VELMOR_CHECK(wait_until_ready(POLLOUT, deadline));
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(number_, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return broken();
    set_option(IPPROTO_TCP, TCP_NODELAY, 1);
    if (keepalive) {
      set_option(IPPROTO_TCP, TCP_KEEPIDLE, static_cast<int>(keepalive->idle.count()));
      set_option(IPPROTO_TCP, TCP_KEEPINTVL, static_cast<int>(keepalive->interval.count()));
      set_option(IPPROTO_TCP, TCP_KEEPCNT, keepalive->probes);
      set_option(SOL_SOCKET, SO_KEEPALIVE, 1);
    }
    return {};
  }

  [[nodiscard]] std::optional<KeepAlive> keepalive() const {
    if (option(SOL_SOCKET, SO_KEEPALIVE) == 0) return std::nullopt;
    return KeepAlive{.idle = std::chrono::seconds(option(IPPROTO_TCP, TCP_KEEPIDLE)),
                     .interval = std::chrono::seconds(option(IPPROTO_TCP, TCP_KEEPINTVL)),
                     .probes = option(IPPROTO_TCP, TCP_KEEPCNT)};
  }

  template <typename Attempt>
  IoResult<std::size_t> transfer(short readiness, Deadline deadline, Attempt attempt) {
    while (true) {
      VELMOR_CHECK(wait_until_ready(readiness, deadline));
      const ssize_t moved = attempt(number_);
      if (moved > 0) return static_cast<std::size_t>(moved);
      if (moved == 0 || (errno != EAGAIN && errno != EINTR)) return broken();
    }
  }

 private:
  // A refused option leaves the system's default, which still works.
  void set_option(int level, int name, int value) const { setsockopt(number_, level, name, &value, sizeof value); }

  [[nodiscard]] int option(int level, int name) const {
    int value = 0;
    socklen_t size = sizeof value;
    return getsockopt(number_, level, name, &value, &size) == 0 ? value : 0;
  }

  [[nodiscard]] std::unexpected<IoError> broken() const {
    return fail(stop_.stop_requested() ? IoError::Stopped : IoError::Network);
  }

  IoResult<> wait_until_ready(short readiness, Deadline deadline) {
    constexpr std::chrono::milliseconds kLongestPoll = std::chrono::hours(1);
    while (!stop_.stop_requested()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return fail(IoError::Timeout);
      pollfd watched{number_, readiness, 0};
      const int ready = poll(&watched, 1, static_cast<int>(std::min(left, kLongestPoll).count()));
      if (ready > 0) return {};
      if (ready < 0 && errno != EINTR) break;
    }
    return broken();
  }

  const int number_;
  const std::stop_token stop_;
  std::optional<std::stop_callback<std::function<void()>>> on_stop_;
};

IoResult<Socket> Socket::connect(std::string_view host, std::uint16_t port, Deadline deadline, std::stop_token stop,
                                 std::optional<KeepAlive> keepalive) {
  VELMOR_TRY(const Addresses addresses, resolve(std::string(host), port, deadline, stop));
  IoError last_error = IoError::Network;
  for (const addrinfo* address = addresses.get(); address != nullptr; address = address->ai_next) {
    if (stop.stop_requested()) return fail(IoError::Stopped);
    // An address that swallows packets, as on a broken IPv6 route, must leave time for the next.
    const Deadline share = address->ai_next == nullptr ? deadline : Clock::now() + (deadline - Clock::now()) / 3;
    auto descriptor = std::make_unique<Descriptor>(*address, stop);
    const auto connected = descriptor->connect(*address, share, keepalive);
    if (connected) return Socket(std::move(descriptor));
    last_error = connected.error();
  }
  return fail(last_error);
}

Socket::Socket(std::unique_ptr<Descriptor> descriptor) : descriptor_(std::move(descriptor)) {}
Socket::Socket(Socket&&) noexcept = default;
Socket& Socket::operator=(Socket&&) noexcept = default;
Socket::~Socket() = default;

IoResult<std::size_t> Socket::receive(std::span<char> buffer, Deadline deadline) {
  return descriptor_->transfer(POLLIN, deadline,
                               [&](int number) { return recv(number, buffer.data(), buffer.size(), 0); });
}

IoResult<std::size_t> Socket::send(std::string_view bytes, Deadline deadline) {
  return descriptor_->transfer(POLLOUT, deadline,
                               [&](int number) { return ::send(number, bytes.data(), bytes.size(), MSG_NOSIGNAL); });
}

std::optional<KeepAlive> Socket::keepalive() const { return descriptor_->keepalive(); }

std::span<const std::uint8_t> ip_address_of(const void* socket_address) {
  switch (static_cast<const sockaddr*>(socket_address)->sa_family) {
    case AF_INET: return bytes_of(static_cast<const sockaddr_in*>(socket_address)->sin_addr);
    case AF_INET6: return bytes_of(static_cast<const sockaddr_in6*>(socket_address)->sin6_addr);
    default: return {};
  }
}

int open_socket(int family, int type, int protocol) { return socket(family, type | SOCK_CLOEXEC, protocol); }

}  // namespace velmor::net
