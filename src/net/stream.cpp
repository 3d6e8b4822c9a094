#include "net/stream.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "base/handle.hpp"
#include "net/socket.hpp"

namespace velmor::net {
namespace {

/// The socket as OpenSSL sees it: its reads and writes wait until the deadline of the call in progress.
struct Transport {
  Socket socket;
  Deadline deadline{};
  /// Set while a transfer measures progress: each move of the socket then has this long from its start, until
  /// `deadline` at most.
  std::optional<std::chrono::nanoseconds> stall{};
  std::optional<IoError> failure{};

  void limit_by(Deadline whole) {
    deadline = whole;
    stall.reset();
  }
  void limit_by(Progress progress) {
    deadline = progress.whole;
    stall = progress.stall;
  }
  [[nodiscard]] Deadline next_deadline() const { return stall ? std::min(deadline_in(*stall), deadline) : deadline; }
};

Transport& transport_of(BIO* bio) { return *static_cast<Transport*>(BIO_get_data(bio)); }

int report_transfer(BIO* bio, const IoResult<std::size_t>& moved, std::size_t* count) {
  BIO_clear_retry_flags(bio);
  *count = moved.value_or(0);
  if (!moved) transport_of(bio).failure = moved.error();
  return moved ? 1 : 0;
}

int read_transport(BIO* bio, char* data, std::size_t size, std::size_t* count) {
  Transport& transport = transport_of(bio);
  const int succeeded = report_transfer(bio, transport.socket.receive({data, size}, transport.next_deadline()), count);
  // The session survives a read that timed out, which is how IDLE waits.
  if (transport.failure == IoError::Timeout) BIO_set_retry_read(bio);
  return succeeded;
}

int write_transport(BIO* bio, const char* data, std::size_t size, std::size_t* count) {
  Transport& transport = transport_of(bio);
  return report_transfer(bio, transport.socket.send({data, size}, transport.next_deadline()), count);
}

BIO* new_transport_bio(Transport& transport) {
  static BIO_METHOD* const kMethod = [] {
    BIO_METHOD* method = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "socket with deadlines");
    BIO_meth_set_read_ex(method, read_transport);
    BIO_meth_set_write_ex(method, write_transport);
    BIO_meth_set_ctrl(method, [](BIO*, int request, long, void*) { return request == BIO_CTRL_FLUSH ? 1L : 0L; });
    return method;
  }();
  BIO* bio = BIO_new(kMethod);
  if (bio == nullptr) return nullptr;
  BIO_set_data(bio, &transport);
  BIO_set_init(bio, 1);
  return bio;
}

bool expect_peer(SSL* session, std::string_view host) {
  if (host.ends_with('.')) host.remove_suffix(1);
  std::string name(host);
  // An empty name would switch the check off.
  if (name.empty()) return false;
  if (is_ip_address(name)) return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(session), name.c_str()) == 1;
  SSL_set_hostflags(session, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  return SSL_set1_host(session, name.c_str()) == 1 &&
         SSL_ctrl(session, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name, name.data()) == 1;
}

}  // namespace

struct Stream::Connection {
  Transport transport;
  Handle<SSL, SSL_free> session{};

  /// Runs one call of OpenSSL, which answers 1 on success.
  template <typename Limit, typename Operation>
  IoResult<> secured(Limit limit, Operation operation) {
    transport.limit_by(limit);
    transport.failure.reset();
    ERR_clear_error();
    const int outcome = operation(session.get());
    if (outcome == 1) return {};
    const IoError error = explain(outcome);
    ERR_clear_error();
    return fail(error);
  }

  [[nodiscard]] IoError explain(int outcome) const {
    if (SSL_get_verify_result(session.get()) != X509_V_OK) return IoError::Certificate;
    if (transport.failure) return *transport.failure;
    return SSL_get_error(session.get(), outcome) == SSL_ERROR_ZERO_RETURN ? IoError::Network : IoError::Tls;
  }
};

IoResult<Stream> Stream::connect(std::string_view host, std::uint16_t port, Deadline deadline, std::stop_token stop,
                                 std::optional<KeepAlive> keepalive) {
  VELMOR_TRY(Socket socket, Socket::connect(host, port, deadline, std::move(stop), keepalive));
  return Stream(std::make_unique<Connection>(Connection{{std::move(socket)}}));
}

Stream::Stream(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
Stream::Stream(Stream&&) noexcept = default;
Stream& Stream::operator=(Stream&&) noexcept = default;
Stream::~Stream() = default;

IoResult<> Stream::start_tls(const TlsConfig& tls, std::string_view host, Deadline deadline) {
  connection_->session.reset(SSL_new(tls.context()));
  SSL* const session = connection_->session.get();
  if (session == nullptr || !expect_peer(session, host)) return fail(IoError::Tls);
  BIO* const bio = new_transport_bio(connection_->transport);
  if (bio == nullptr) return fail(IoError::Tls);
  SSL_set_bio(session, bio, bio);
  return connection_->secured(deadline, SSL_connect);
}

IoResult<std::size_t> Stream::read_some(std::span<char> buffer, Deadline deadline) {
  return read_within(buffer, deadline);
}

IoResult<std::size_t> Stream::read_some(std::span<char> buffer, Progress progress) {
  return read_within(buffer, progress);
}

template <typename Limit>
IoResult<std::size_t> Stream::read_within(std::span<char> buffer, Limit limit) {
  Transport& transport = connection_->transport;
  if (!connection_->session) {
    transport.limit_by(limit);
    return transport.socket.receive(buffer, transport.next_deadline());
  }
  std::size_t count = 0;
  VELMOR_CHECK(connection_->secured(
      limit, [&](SSL* session) { return SSL_read_ex(session, buffer.data(), buffer.size(), &count); }));
  return count;
}

std::optional<KeepAlive> Stream::keepalive() const { return connection_->transport.socket.keepalive(); }

IoResult<> Stream::write_all(std::string_view bytes, Deadline deadline) { return write_within(bytes, deadline); }

IoResult<> Stream::write_all(std::string_view bytes, Progress progress) { return write_within(bytes, progress); }

template <typename Limit>
IoResult<> Stream::write_within(std::string_view bytes, Limit limit) {
  Transport& transport = connection_->transport;
  while (!bytes.empty()) {
    std::size_t count = 0;
    if (connection_->session) {
      VELMOR_CHECK(connection_->secured(
          limit, [&](SSL* session) { return SSL_write_ex(session, bytes.data(), bytes.size(), &count); }));
    } else {
      transport.limit_by(limit);
      VELMOR_TRY(count, transport.socket.send(bytes, transport.next_deadline()));
    }
    bytes.remove_prefix(count);
  }
  return {};
}

}  // namespace velmor::net
