#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmor {

/// The image type that a Content-Type value names, in lower case and safe to write in a data URL.
std::optional<std::string> remote_image_mime(std::string_view content_type);

/// The type of a PNG, JPEG, GIF or WebP image, from its first bytes.
std::optional<std::string> sniff_image_type(std::string_view bytes);

}  // namespace velmor
