/*
 * Sends PUT and DELETE requests that carry a precondition, so that the server itself refuses to
 * overwrite a version the user has not seen. Both resolve the target, build the condition and hand
 * the request to send_write, which maps the status to a conflict, a refusal or success. The
 * condition is built before anything is sent, so an unusable ETag costs no request.
 */
#include "engine/dav/protocol/conditional_writes.hpp"

#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/dav/errors.hpp"

namespace velmor::dav {
namespace {

// Control characters are refused because a line break would end the header. A tag that passes is
// sent exactly as given, without trimming.
Result<net::HttpHeader> if_match(std::string_view etag) {
  // Empty or "*", it would match any version.
  if (trim(etag).empty() || trim(etag) == "*" || any_character(etag, is_control)) return fail(dav_conflict());
  return net::HttpHeader{"If-Match", std::string(etag)};
}

enum class Gone {
  /// A write to what no longer exists has nothing to go to.
  Refused,
  /// Another program deleted it first: what the user asked for is done.
  Done,
};

Result<net::HttpResponse> send_write(DavClient& client, DavRequest request, fmt::format_string<const int&> refusal,
                                     Gone gone = Gone::Refused) {
  request.answer_body = AnswerBody::Ignored;
  // Copied because the request is moved into dav_send, while check_access still needs the URL for
  // its message.
  const net::Url url = request.url;
  VELMOR_TRY(auto response, dav_send(client, std::move(request)));
  const int status = response.status;
  VELMOR_CHECK(check_access(status, url));
  // 412 reports a failed precondition and 409 a clash with the current state; both leave the user
  // to reload first.
  if (status == 409 || status == 412) return fail(dav_conflict());
  // Must precede the success test, which would turn 404 and 410 into errors.
  if (gone == Gone::Done && (status == 404 || status == 410)) return response;
  // To a write, 207 Multi-Status lists what failed (RFC 4918, section 9.6.1).
  if (!is_success(status) || status == 207) return fail("dav_http", fmt::format(refusal, status));
  return response;
}

}  // namespace

Result<std::string> dav_put_resource(DavClient& client, std::string_view target, std::string body,
                                     std::string_view content_type, const std::optional<std::string>& etag) {
  VELMOR_TRY(const auto url, dav_resolve_href(client, target));
  // If-None-Match with a star makes the server refuse when anything already exists at the target,
  // so a creation cannot replace it.
  VELMOR_TRY(const auto condition, etag ? if_match(*etag) : net::HttpHeader{"If-None-Match", "*"});
  DavRequest request{"PUT", url, {{"Content-Type", std::string(content_type)}, condition}, std::move(body)};
  VELMOR_TRY(const auto response,
             send_write(client, std::move(request), "Le serveur DAV a refusé l’écriture (HTTP {})."));
  return answer_etag(response);
}

Result<> dav_delete_resource(DavClient& client, std::string_view target, std::string_view etag) {
  VELMOR_TRY(const auto url, dav_resolve_href(client, target));
  VELMOR_TRY(const auto condition, if_match(etag));
  VELMOR_CHECK(send_write(client, {"DELETE", url, {condition}}, "Le serveur DAV a refusé la suppression (HTTP {}).",
                          Gone::Done));
  return {};
}

}  // namespace velmor::dav
