#pragma once

#include <string_view>

#include <webkit2/webkit2.h>

/// What keeps a page, and the messages that it shows, inside the program: the part that a security policy cannot say.
namespace velmor::platform {

constexpr std::string_view kPageOrigin = "app://localhost";

/// Turns off what would connect in spite of the page's policy.
void forbid_speculative_connections(WebKitSettings* settings);

/// The view follows no link, leaves the program's origin for no other, and opens no window or dialog.
void confine(WebKitWebView* view);

}  // namespace velmor::platform
