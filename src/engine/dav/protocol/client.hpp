#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "engine/dav/protocol/xml.hpp"
#include "net/http.hpp"
#include "net/url.hpp"

/// Requests to a CalDAV or CardDAV server. The credentials never leave the configured origin: no redirect is followed,
/// and nothing is sent to any other address. Nothing is retried.
namespace velmor::dav {

/// For one pass or one write, on one thread.
struct DavClient {
  /// The origin of every request, and the base of every href.
  net::Url base_url;
  std::string authorization;
  net::HttpClient http;
};

Result<DavClient> dav_client(std::string_view base_url, std::string_view username, std::string_view password,
                             net::HttpClient http);

/// The candidate is HTTPS, on the host and port of the reference, and holds no credentials.
Result<> same_https_origin(const net::Url& reference, const net::Url& candidate);

/// Resolves an href against the base URL, and holds it to that origin.
Result<net::Url> dav_resolve_href(const DavClient& client, std::string_view href);

/// What identifies a resource, however the server chose to escape it.
std::string decoded_path(const net::Url& url);

enum class AnswerBody {
  /// Read when the status is a success, up to 32 MiB.
  Read,
  Ignored,
};

struct DavRequest {
  std::string method;
  net::Url url;
  std::vector<net::HttpHeader> headers{};
  std::optional<std::string> body{};
  AnswerBody answer_body = AnswerBody::Read;
};

/// One exchange, whatever its status. A certificate failure is `network`, like any other failure to connect.
Result<net::HttpResponse> dav_send(DavClient& client, DavRequest request);

constexpr bool is_success(int status) { return status >= 200 && status <= 299; }

/// Fails for the statuses that mean the same to every request to `url`: refused credentials, refused access and
/// redirects.
Result<> check_access(int status, const net::Url& url);

/// The ETag header as it stands; empty when it is absent or not printable ASCII.
std::string answer_etag(const net::HttpResponse& response);

enum class Depth { Self, Members };

/// What a PROPFIND or a REPORT fails with when the server answers with that status.
EngineError dav_http_error(int status);

/// Sends a PROPFIND or a REPORT, and parses its answer.
Result<DavXmlElement> dav_request(DavClient& client, std::string method, const net::Url& url, Depth depth,
                                  std::string body);

/// The same for an answer that must hold at least one "response" element.
Result<DavXmlElement> dav_propfind(DavClient& client, const net::Url& url, Depth depth, std::string body);

}  // namespace velmor::dav
