#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmor {

/// The standard alphabet of RFC 4648, padded, on one line.
std::string encode_base64(std::string_view bytes);

/// Accepts only what `encode_base64` writes: no white space, no missing padding, no stray bits in the last group.
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace velmor
