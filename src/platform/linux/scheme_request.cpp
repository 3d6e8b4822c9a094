/*
 * Wraps one WebKit scheme request, from reading its path, sender and body to finishing it. Both
 * `answer` overloads go through `respond`, which builds the status, headers and stream, while
 * `refuse` finishes with an error instead of a response. Nothing here records that a request is
 * finished, so keeping to one answer is up to the caller.
 */
#include "platform/linux/scheme_request.hpp"

#include <array>
#include <utility>

#include "platform/linux/page_confinement.hpp"

namespace velmor::platform {

std::string SchemeRequest::path() const {
  const char* encoded = webkit_uri_scheme_request_get_path(request_.get());
  // Null for a malformed escape, and then the path is given as it came: "/a%20b" becomes "/a b",
  // but "/a%zz" stays.
  const OwnedText decoded(g_uri_unescape_string(encoded, nullptr));
  return std::string(view_of(decoded ? decoded.get() : encoded));
}

bool SchemeRequest::is_post_from_own_page() const {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request_.get());
  return view_of(webkit_uri_scheme_request_get_http_method(request_.get())) == "POST" && headers != nullptr &&
         view_of(soup_message_headers_get_one(headers, "Origin")) == kPageOrigin;
}

std::string SchemeRequest::read_body() const {
  std::string body;
  // The body has arrived whole: reading it waits for nothing.
  const Object<GInputStream> stream(webkit_uri_scheme_request_get_http_body(request_.get()));
  std::array<char, 65536> block;
  // A request without a body has no stream, and gives an empty string.
  while (stream) {
    // A read may fill only part of the block, so just `size` bytes of it are appended.
    const gssize size = g_input_stream_read(stream.get(), block.data(), block.size(), nullptr, nullptr);
    if (size <= 0) break;
    body.append(block.data(), static_cast<std::size_t>(size));
  }
  return body;
}

void SchemeRequest::answer(Asset asset) const { respond(SOUP_STATUS_OK, std::move(asset)); }

// A failed call still carries its JSON, under status 400.
void SchemeRequest::answer(PageCall::Outcome outcome, std::string json) const {
  respond(outcome == PageCall::Outcome::Success ? SOUP_STATUS_OK : SOUP_STATUS_BAD_REQUEST,
          Asset{.content = std::move(json), .content_type = "application/json", .policy = {}});
}

void SchemeRequest::refuse() const {
  const Handle<GError, g_error_free> error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "refused"));
  webkit_uri_scheme_request_finish_error(request_.get(), error.get());
}

void SchemeRequest::respond(guint status, Asset content) const {
  // Not released here: the response takes ownership when the headers are set on it.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content.content_type.c_str());
  // The pages call "ipc:" from another origin, and without this header their scripts could not
  // read the answer.
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", std::string(kPageOrigin).c_str());
  if (!content.policy.empty()) soup_message_headers_append(headers, "Content-Security-Policy", content.policy.c_str());

  // Measured before the move below takes the content away.
  const auto size = static_cast<gint64>(content.content.size());
  const Object<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream_of(std::move(content.content)).get(), size));
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), content.content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request_.get(), response.get());
}

}  // namespace velmor::platform
