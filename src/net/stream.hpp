#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string_view>

#include "net/deadline.hpp"
#include "net/io_error.hpp"
#include "net/socket.hpp"
#include "net/tls_config.hpp"

namespace velmor::net {

/// A TCP connection, in the clear until `start_tls`. Every call blocks until its deadline at most, and returns at once
/// when the stop token of `connect` is requested. It buffers nothing in the clear, and serves one thread at a time.
/// After a failure other than a `read_some` that timed out, it is broken for good.
class Stream {
 public:
  /// Resolves the host and tries its addresses in turn.
  static IoResult<Stream> connect(std::string_view host, std::uint16_t port, Deadline deadline, std::stop_token stop,
                                  std::optional<KeepAlive> keepalive = std::nullopt);

  Stream(Stream&&) noexcept;
  Stream& operator=(Stream&&) noexcept;
  ~Stream();

  /// Runs the handshake, and verifies that the certificate names `host`.
  IoResult<> start_tls(const TlsConfig& tls, std::string_view host, Deadline deadline);

  /// At least one byte. The end of the stream is `IoError::Network`.
  IoResult<std::size_t> read_some(std::span<char> buffer, Deadline deadline);
  IoResult<std::size_t> read_some(std::span<char> buffer, Progress progress);
  IoResult<> write_all(std::string_view bytes, Deadline deadline);
  /// Takes as long as the peer needs, so long as it keeps taking bytes.
  IoResult<> write_all(std::string_view bytes, Progress progress);

  [[nodiscard]] std::optional<KeepAlive> keepalive() const;

 private:
  struct Connection;
  explicit Stream(std::unique_ptr<Connection> connection);

  template <typename Limit>
  IoResult<std::size_t> read_within(std::span<char> buffer, Limit limit);
  template <typename Limit>
  IoResult<> write_within(std::string_view bytes, Limit limit);

  std::unique_ptr<Connection> connection_;
};

}  // namespace velmor::net
