#include "net/http.hpp"

#include <algorithm>
#include <utility>

#include <curl/curl.h>
#include <openssl/ssl.h>

#include "base/handle.hpp"
#include "base/text.hpp"
#include "net/socket.hpp"

namespace velmor::net {
namespace {

using Lines = Handle<curl_slist, curl_slist_free_all>;

Lines to_lines(std::span<const std::string> texts) {
  curl_slist* list = nullptr;
  for (const auto& text : texts) list = curl_slist_append(list, text.c_str());
  return Lines(list);
}

/// libcurl would drop an empty header in silence, and pass a line break on.
bool is_sendable(const HttpHeader& header) {
  const auto is_clean = [](std::string_view text) { return !trim(text).empty() && !any_character(text, is_control); };
  return is_clean(header.name) && is_clean(header.value);
}

Lines header_lines(const HttpRequest& request) {
  // Without this, libcurl waits a second for "100 Continue" before a large body.
  std::vector<std::string> lines{"Expect:"};
  for (const auto& [name, value] : request.headers) lines.push_back(name + ": " + value);
  return to_lines(lines);
}

struct Download {
  CURL* transfer;
  const HttpRequest& request;
  std::string body{};
  bool too_large = false;
  bool unwanted = false;
};

int status_of(CURL* transfer) {
  long status = 0;
  curl_easy_getinfo(transfer, CURLINFO_RESPONSE_CODE, &status);
  return static_cast<int>(status);
}

std::uint64_t announced_size(CURL* transfer) {
  curl_header* length = nullptr;
  if (curl_easy_header(transfer, "Content-Length", 0, CURLH_HEADER, -1, &length) != CURLHE_OK) return 0;
  return parse_integer<std::uint64_t>(trim(length->value)).value_or(0);
}

/// Decides on the body at the empty line that ends the headers of the final response.
std::size_t receive_header(char* data, std::size_t /*unit*/, std::size_t size, void* context) {
  auto& download = *static_cast<Download*>(context);
  const int status = status_of(download.transfer);
  if (status < 200 || !trim({data, size}).empty()) return size;
  download.unwanted = download.request.wants_body && !download.request.wants_body(status);
  download.too_large = !download.unwanted && announced_size(download.transfer) > download.request.max_body_size;
  return download.unwanted || download.too_large ? 0 : size;
}

std::size_t receive_body(char* data, std::size_t /*unit*/, std::size_t size, void* context) {
  auto& download = *static_cast<Download*>(context);
  download.too_large = size > download.request.max_body_size - download.body.size();
  if (download.too_large) return 0;
  download.body.append(data, size);
  return size;
}

curl_socket_t open_allowed_socket(void* context, curlsocktype /*purpose*/, curl_sockaddr* address) {
  const auto& may_dial = static_cast<const HttpOptions*>(context)->may_dial;
  if (may_dial && !may_dial(ip_address_of(&address->addr))) return CURL_SOCKET_BAD;
  return open_socket(address->family, address->socktype, static_cast<int>(address->protocol));
}

/// Shares the program's trust store, which libcurl would otherwise read again for each connection.
CURLcode share_trust_store(CURL* /*transfer*/, void* ssl_context, void* tls) {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<const TlsConfig*>(tls)->context());
  return SSL_CTX_set1_verify_cert_store(static_cast<SSL_CTX*>(ssl_context), store) == 1 ? CURLE_OK
                                                                                        : CURLE_SSL_CERTPROBLEM;
}

void describe_request(CURL* transfer, const HttpRequest& request) {
  curl_easy_setopt(transfer, CURLOPT_URL, request.url.text().c_str());
  curl_easy_setopt(transfer, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(transfer, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  curl_easy_setopt(transfer, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_limit.count()));
  curl_easy_setopt(transfer, CURLOPT_TIMEOUT_MS, static_cast<long>(request.total_limit.count()));
  if (request.body) {
    curl_easy_setopt(transfer, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(transfer, CURLOPT_POSTFIELDS, request.body->data());
  }
}

HttpResponse read_response(CURL* transfer, std::string body) {
  HttpResponse response{status_of(transfer), {}, std::move(body)};
  for (curl_header* header = nullptr; (header = curl_easy_nextheader(transfer, CURLH_HEADER, -1, header)) != nullptr;) {
    response.headers.push_back({header->name, std::string(trim(header->value))});
  }
  return response;
}

}  // namespace

std::optional<std::string_view> HttpResponse::header(std::string_view name) const {
  const auto found =
      std::ranges::find_if(headers, [&](const auto& each) { return equals_ignoring_case(each.name, name); });
  return found == headers.end() ? std::nullopt : std::optional<std::string_view>(found->value);
}

struct HttpClient::Session {
  TlsConfig tls;
  HttpOptions options;
  Lines resolved = to_lines(options.resolved);
  /// Keeps the connections between transfers, and can be woken from another thread.
  Handle<CURLM, curl_multi_cleanup> connections{curl_multi_init()};

  void describe_connection(CURL* transfer) {
    curl_easy_setopt(transfer, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(transfer, CURLOPT_NOSIGNAL, 1L);
    // Abandons a name look-up that is still running instead of waiting for it.
    curl_easy_setopt(transfer, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(transfer, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(transfer, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(transfer, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(transfer, CURLOPT_SSL_CTX_FUNCTION, share_trust_store);
    curl_easy_setopt(transfer, CURLOPT_SSL_CTX_DATA, &tls);
    curl_easy_setopt(transfer, CURLOPT_OPENSOCKETFUNCTION, open_allowed_socket);
    curl_easy_setopt(transfer, CURLOPT_OPENSOCKETDATA, &options);
    curl_easy_setopt(transfer, CURLOPT_RESOLVE, resolved.get());
    if (options.may_dial) curl_easy_setopt(transfer, CURLOPT_PROXY, "");
  }

  CURLcode perform(CURL* transfer) const {
    constexpr int kLongestWaitMs = 1000;
    CURLM* const multi = connections.get();
    if (curl_multi_add_handle(multi, transfer) != CURLM_OK) return CURLE_FAILED_INIT;
    const std::stop_callback wake(options.stop, [multi] { curl_multi_wakeup(multi); });
    int count = 0;
    while (!options.stop.stop_requested() && curl_multi_perform(multi, &count) == CURLM_OK && count > 0) {
      curl_multi_poll(multi, nullptr, 0, kLongestWaitMs, nullptr);
    }
    const CURLMsg* ended = curl_multi_info_read(multi, &count);
    const CURLcode outcome = ended != nullptr ? ended->data.result : CURLE_ABORTED_BY_CALLBACK;
    curl_multi_remove_handle(multi, transfer);
    return outcome;
  }
};

HttpClient::HttpClient(TlsConfig tls, HttpOptions options) {
  [[maybe_unused]] static const CURLcode kInitialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  session_ = std::make_unique<Session>(Session{std::move(tls), std::move(options)});
}

HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;
HttpClient::~HttpClient() = default;

Result<HttpResponse, HttpError> HttpClient::send(const HttpRequest& request) {
  const bool is_web = request.url.scheme() == "http" || request.url.scheme() == "https";
  if (!is_web || !std::ranges::all_of(request.headers, is_sendable)) return fail(HttpError::InvalidRequest);

  const Lines headers = header_lines(request);
  const Handle<CURL, curl_easy_cleanup> transfer(curl_easy_init());
  if (!transfer) return fail(HttpError::Network);
  Download download{transfer.get(), request};
  session_->describe_connection(transfer.get());
  describe_request(transfer.get(), request);
  curl_easy_setopt(transfer.get(), CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(transfer.get(), CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(transfer.get(), CURLOPT_HEADERFUNCTION, receive_header);
  curl_easy_setopt(transfer.get(), CURLOPT_HEADERDATA, &download);
  curl_easy_setopt(transfer.get(), CURLOPT_WRITEFUNCTION, receive_body);
  curl_easy_setopt(transfer.get(), CURLOPT_WRITEDATA, &download);

  const CURLcode outcome = session_->perform(transfer.get());
  if (download.too_large) return fail(HttpError::TooLarge);
  if (outcome == CURLE_OPERATION_TIMEDOUT) return fail(HttpError::Timeout);
  if (outcome != CURLE_OK && !download.unwanted) return fail(HttpError::Network);
  return read_response(transfer.get(), std::move(download.body));
}

}  // namespace velmor::net
