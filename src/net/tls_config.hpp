#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"

struct ssl_ctx_st;

namespace velmor::net {

/// The client side of TLS 1.2 and 1.3, verifying against the system's store, which OpenSSL's `SSL_CERT_FILE` and
/// `SSL_CERT_DIR` replace. Nothing turns verification off. Immutable, and cheap to copy.
class TlsConfig {
 public:
  /// The context with its trust store, which is read on first use: that takes longer than the rest of start-up.
  [[nodiscard]] ssl_ctx_st* context() const;

 private:
  friend Result<TlsConfig, std::string> build_tls_client_config(std::vector<std::filesystem::path>);
  struct Shared;

  explicit TlsConfig(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  std::shared_ptr<Shared> shared_;
};

/// Fails with the TLS library's own description. The program itself adds no trust anchor; tests add their own.
Result<TlsConfig, std::string> build_tls_client_config(std::vector<std::filesystem::path> extra_trust_anchors = {});

bool is_ip_address(std::string_view host);

/// Whether a certificate could name this host: a DNS name or an IP address.
bool is_valid_server_name(std::string_view host);

}  // namespace velmor::net
