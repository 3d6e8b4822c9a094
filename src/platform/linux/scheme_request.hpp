#pragma once

#include <string>
#include <string_view>

#include <webkit2/webkit2.h>

#include "platform/linux/glib.hpp"
#include "platform/window_host.hpp"

namespace velmor::platform {

/// A page's request on one of the program's two schemes. It must be answered once, and must stay on the windows'
/// thread.
class SchemeRequest {
 public:
  explicit SchemeRequest(WebKitURISchemeRequest* request) : request_(share(request)) {}

  [[nodiscard]] WebKitWebView* view() const { return webkit_uri_scheme_request_get_web_view(request_.get()); }
  [[nodiscard]] std::string_view address() const { return view_of(webkit_uri_scheme_request_get_uri(request_.get())); }
  /// Without the query, and percent-decoded.
  [[nodiscard]] std::string path() const;
  /// False for a sandboxed frame, whose origin is "null". These schemes get no preflight: ask before anything else.
  [[nodiscard]] bool is_post_from_own_page() const;
  [[nodiscard]] std::string read_body() const;

  void answer(Asset asset) const;
  void answer(PageCall::Outcome outcome, std::string json) const;
  void refuse() const;

 private:
  void respond(guint status, Asset content) const;

  Object<WebKitURISchemeRequest> request_;
};

}  // namespace velmor::platform
