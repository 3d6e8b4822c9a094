/*
 * Turns a DAV request into an authenticated HTTPS exchange, and its answer into an XML tree.
 * dav_propfind goes through dav_request, which goes through dav_send, where the origin is checked
 * before the credentials are attached. On the way back, check_access sorts out access failures and
 * redirects, then the body is checked as UTF-8 and parsed. Hrefs found in answers become URLs
 * through dav_resolve_href, under the same origin rule.
 */
#include "engine/dav/protocol/client.hpp"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <utility>

#include <fmt/format.h>

#include "base/base64.hpp"
#include "base/percent_encoding.hpp"
#include "base/text.hpp"
#include "engine/dav/errors.hpp"
#include "engine/errors.hpp"

namespace velmor::dav {
namespace {

constexpr std::chrono::seconds kConnectLimit{15};
constexpr std::chrono::seconds kRequestLimit{45};
// 33,554,432 bytes. Beyond it the transport reports TooLarge, which dav_send maps to the error
// that makes BatchFetch halve a batch.
constexpr std::size_t kMaxAnswerBytes = std::size_t{32} * 1024 * 1024;

}  // namespace

Result<DavClient> dav_client(std::string_view base_url, std::string_view username, std::string_view password,
                             net::HttpClient http) {
  auto url = net::Url::parse(trim(base_url));
  if (!url) return fail(invalid_configuration("Adresse DAV invalide."));
  // With credentials in the address, same_https_origin would later refuse the base URL itself.
  if (url->scheme() != "https" || url->has_credentials() || url->query() || url->fragment()) {
    return fail(
        invalid_configuration("Le serveur DAV doit être une adresse HTTPS sans identifiants, paramètres ni fragment."));
  }
  // Base64 is an encoding, not encryption: this string reveals the password, so it must stay out
  // of logs and messages.
  return DavClient{*std::move(url), "Basic " + encode_base64(fmt::format("{}:{}", username, password)),
                   std::move(http)};
}

Result<> same_https_origin(const net::Url& reference, const net::Url& candidate) {
  // The reference's scheme is not tested, because dav_client accepts only an HTTPS base. Hosts
  // must be equal, so a subdomain of the configured host is refused.
  if (candidate.scheme() != "https" || candidate.host() != reference.host() ||
      candidate.effective_port() != reference.effective_port() || candidate.has_credentials()) {
    return fail(invalid_configuration("Le serveur DAV a proposé une adresse hors du domaine HTTPS configuré."));
  }
  return {};
}

Result<net::Url> dav_resolve_href(const DavClient& client, std::string_view href) {
  // Resolution comes first because an href may be relative, or absolute with a host of its own:
  // the origin can be judged only on the result.
  auto url = net::Url::parse(href, client.base_url);
  if (!url) return fail(dav_protocol("Le serveur DAV a renvoyé une adresse invalide."));
  VELMOR_CHECK(same_https_origin(client.base_url, *url));
  return *std::move(url);
}

std::string decoded_path(const net::Url& url) { return repair_utf8(percent_decode(url.path())); }

Result<net::HttpResponse> dav_send(DavClient& client, DavRequest request) {
  // Must stay ahead of the Authorization header, so that a URL that did not come from
  // dav_resolve_href is held to the origin too.
  VELMOR_CHECK(same_https_origin(client.base_url, request.url));
  request.headers.push_back({"Authorization", client.authorization});
  // The strings of the request are moved out here, but the callback can still read answer_body, an
  // enum that no move touches. It captures by reference, so it must not outlive this call.
  auto response = client.http.send({
      .method = std::move(request.method),
      .url = std::move(request.url),
      .headers = std::move(request.headers),
      .body = std::move(request.body),
      .connect_limit = kConnectLimit,
      .total_limit = kRequestLimit,
      .max_body_size = kMaxAnswerBytes,
      .wants_body = [&](int status) { return request.answer_body == AnswerBody::Read && is_success(status); },
  });
  if (response) return *std::move(response);
  if (response.error() == net::HttpError::TooLarge) return fail(too_large());
  // A body that stalls is as slow as a status that never comes: a smaller answer may still get through.
  return fail(response.error() == net::HttpError::Timeout ? timeout_error() : network_error());
}

// Passing means only that the status is none of these: 404 and 500 pass too, so callers still have
// to test for success.
Result<> check_access(int status, const net::Url& url) {
  if (status == 401) return fail(auth_failed());
  // The credentials were right: this address, such as another user's folder, is not theirs to read.
  if (status == 403) {
    return fail("dav_forbidden", fmt::format("Le serveur DAV a refusé l’accès à l’adresse {}.", url.text()));
  }
  if (status >= 300 && status <= 399) {
    return fail("dav_redirect_refused",
                "Le serveur DAV a demandé une redirection. Vérifiez l’adresse HTTPS du serveur; les identifiants n’ont "
                "pas été transmis ailleurs.");
  }
  return {};
}

std::string answer_etag(const net::HttpResponse& response) {
  const std::string_view etag = response.header("ETag").value_or("");
  // One byte outside tab and the range from space to tilde drops the whole tag, since a shortened
  // ETag would no longer identify the version. if_match turns the empty result into a conflict.
  const bool printable = std::ranges::all_of(etag, [](char c) { return c == '\t' || (c >= ' ' && c <= '~'); });
  return std::string(printable ? etag : "");
}

EngineError dav_http_error(int status) {
  return {"dav_http", fmt::format("Le serveur DAV a répondu avec le code HTTP {}.", status)};
}

Result<DavXmlElement> dav_request(DavClient& client, std::string method, const net::Url& url, Depth depth,
                                  std::string body) {
  const std::vector<net::HttpHeader> headers{{"Depth", depth == Depth::Self ? "0" : "1"},
                                             {"Content-Type", "application/xml; charset=utf-8"}};
  VELMOR_TRY(const auto response, dav_send(client, {std::move(method), url, headers, std::move(body)}));
  // Ahead of the general status test, so that 401, 403 and redirects keep their own errors instead
  // of becoming dav_http.
  VELMOR_CHECK(check_access(response.status, url));
  if (!is_success(response.status)) return fail(dav_http_error(response.status));
  // parse_dav_xml tells pugixml that the input is UTF-8, and pugixml does not validate it.
  if (!is_valid_utf8(response.body)) return fail(dav_protocol("Le serveur DAV a renvoyé une réponse illisible."));
  return parse_dav_xml(response.body);
}

Result<DavXmlElement> dav_propfind(DavClient& client, const net::Url& url, Depth depth, std::string body) {
  VELMOR_TRY(auto answer, dav_request(client, "PROPFIND", url, depth, std::move(body)));
  // Without this, a well-formed answer of another shape would look like an empty collection.
  if (xml_descendants(answer, "response").empty()) {
    return fail(dav_protocol("Le serveur DAV n’a renvoyé aucune ressource."));
  }
  return answer;
}

}  // namespace velmor::dav
