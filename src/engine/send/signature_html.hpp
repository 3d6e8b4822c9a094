#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmor {

/// The Content-ID under which the signature image travels.
std::string signature_content_id();

/// The text as an HTML document, with the signature image after what the user wrote and before the quoted original.
std::string html_body_with_signature(std::string_view text, std::uint32_t width, std::uint32_t height);

}  // namespace velmor
