/*
 * Sets up a client-side OpenSSL context in two stages, and judges which host names a certificate
 * could carry. `build_tls_client_config` makes the context and may fail; the trust store is loaded
 * by the first call of `context`. Copies of a config hold the same `Shared`, so one load serves
 * them all.
 */
#include "net/tls_config.hpp"

#include <algorithm>
#include <mutex>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "base/handle.hpp"
#include "base/text.hpp"

namespace velmor::net {
namespace {

constexpr std::size_t kMaxNameLength = 253;
constexpr std::size_t kMaxLabelLength = 63;

bool is_valid_label(std::string_view label) {
  const auto is_allowed = [](char c) { return is_ascii_alphanumeric(c) || c == '-' || c == '_'; };
  return !label.empty() && label.size() <= kMaxLabelLength && !label.starts_with('-') && !label.ends_with('-') &&
         std::ranges::all_of(label, is_allowed);
}

}  // namespace

struct TlsConfig::Shared {
  Handle<SSL_CTX, SSL_CTX_free> context;
  std::vector<std::filesystem::path> extra_trust_anchors;
  std::once_flag trust_loaded;
};

// Callers on other threads wait in `call_once` until the first has finished loading, so none sees
// a half-filled store.
ssl_ctx_st* TlsConfig::context() const {
  SSL_CTX* const context = shared_->context.get();
  std::call_once(shared_->trust_loaded, [&] {
    // A store that cannot be read trusts less, never more: each handshake then reports it.
    SSL_CTX_set_default_verify_paths(context);
    // The results are dropped and the error queue is emptied, or a later `ERR_get_error` on this
    // thread could report a stale failure.
    for (const auto& file : shared_->extra_trust_anchors) SSL_CTX_load_verify_file(context, file.string().c_str());
    ERR_clear_error();
  });
  return context;
}

Result<TlsConfig, std::string> build_tls_client_config(std::vector<std::filesystem::path> extra_trust_anchors) {
  auto shared = std::make_shared<TlsConfig::Shared>();
  shared->extra_trust_anchors = std::move(extra_trust_anchors);
  shared->context.reset(SSL_CTX_new(TLS_client_method()));
  SSL_CTX* const context = shared->context.get();
  if (context == nullptr || SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) != 1) {
    // The reason is null for a code that has no text, and a `std::string` cannot be built from
    // null.
    const char* reason = ERR_reason_error_string(ERR_get_error());
    return fail(std::string(reason != nullptr ? reason : "TLS unavailable"));
  }
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
  // One read of the socket for many records, instead of two for each.
  SSL_CTX_set_read_ahead(context, 1);
  return TlsConfig(std::move(shared));
}

bool is_ip_address(std::string_view host) {
  // OpenSSL's reader alone would accept blanks, signs and trailing text.
  if (host.find_first_not_of("0123456789abcdefABCDEF.:") != std::string_view::npos) return false;
  return Handle<ASN1_OCTET_STRING, ASN1_OCTET_STRING_free>(a2i_IPADDRESS(std::string(host).c_str())) != nullptr;
}

// One final dot is dropped, so "example.com." passes. "1.2.3" is no address, and fails because its
// last label is all digits.
bool is_valid_server_name(std::string_view host) {
  if (is_ip_address(host)) return true;
  if (host.ends_with('.')) host.remove_suffix(1);
  const auto labels = split(host, ".");
  return host.size() <= kMaxNameLength && std::ranges::all_of(labels, is_valid_label) &&
         !std::ranges::all_of(labels.back(), is_ascii_digit);
}

}  // namespace velmor::net
