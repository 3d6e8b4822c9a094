#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "net/tls_config.hpp"
#include "net/url.hpp"

namespace velmor::net {

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpRequest {
  std::string method = "GET";
  Url url;
  std::vector<HttpHeader> headers{};
  std::optional<std::string> body{};
  std::chrono::milliseconds connect_limit{};
  /// For the whole exchange, the connection included.
  std::chrono::milliseconds total_limit{};
  /// A body announced as larger is refused unread.
  std::size_t max_body_size = 0;
  /// Asked once the headers are in. A body that is not wanted is not awaited, and the response then has none.
  std::function<bool(int status)> wants_body{};
};

struct HttpResponse {
  int status = 0;
  std::vector<HttpHeader> headers;
  std::string body;

  /// The first header of that name, in any letter case.
  [[nodiscard]] std::optional<std::string_view> header(std::string_view name) const;
};

enum class HttpError {
  Timeout,
  /// Any other failure of the connection, of TLS or of HTTP.
  Network,
  TooLarge,
  /// Nothing was sent: the scheme is not HTTP or HTTPS, or a header is empty or holds a control character.
  InvalidRequest,
};

struct HttpOptions {
  std::stop_token stop{};
  /// Asked before each connection, with the 4 or 16 bytes of the address; a refused one is never dialled.
  /// When it is set no proxy is used, since the proxy would dial unasked.
  std::function<bool(std::span<const std::uint8_t> address)> may_dial{};
  /// Names resolved beforehand, each "host:port:address".
  std::vector<std::string> resolved{};
};

/// Sends requests one at a time, over a connection that it keeps. It follows no redirect, stores no cookie and sends
/// no credentials but those in the headers.
class HttpClient {
 public:
  explicit HttpClient(TlsConfig tls, HttpOptions options = {});
  HttpClient(HttpClient&&) noexcept;
  HttpClient& operator=(HttpClient&&) noexcept;
  ~HttpClient();

  Result<HttpResponse, HttpError> send(const HttpRequest& request);

 private:
  struct Session;
  std::unique_ptr<Session> session_;
};

}  // namespace velmor::net
