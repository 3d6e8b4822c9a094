#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// What a graphic signature may be, both when an account stores it and when a message carries it.
namespace velmor {

constexpr std::size_t kMaxSignatureBase64Size = 819'200;  // 600 KiB once decoded.

/// For a width or a height, in pixels.
constexpr bool is_valid_signature_side(std::uint32_t side) { return side >= 1 && side <= 2400; }

/// What an image of that type begins with; empty for a type that is not accepted.
constexpr std::string_view file_signature(std::string_view mime_type) {
  if (mime_type == "image/png") return "\x89PNG\r\n\x1A\n";
  if (mime_type == "image/jpeg") return "\xFF\xD8\xFF";
  return {};
}

}  // namespace velmor
