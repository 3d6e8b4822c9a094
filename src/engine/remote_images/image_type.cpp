/*
 * Finds an image's type in two independent ways, from the header value that a server sends or from
 * the signature at the start of the data, and answers nothing when neither form fits.
 */
#include "engine/remote_images/image_type.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace velmor {

std::optional<std::string> remote_image_mime(std::string_view content_type) {
  constexpr std::string_view kImage = "image/";
  const auto is_visible = [](char c) { return c == '\t' || (c >= ' ' && c <= '~'); };
  const auto is_in_type = [](char c) { return is_ascii_alphanumeric(c) || std::string_view{"/+.-"}.contains(c); };
  if (!std::ranges::all_of(content_type, is_visible)) return std::nullopt;

  // Parameters and outer blanks go first: " Image/PNG; q=1" becomes "image/png", while "image/"
  // alone or a type with a quote in it gives nothing.
  auto type = ascii_lower(trim(content_type.substr(0, content_type.find(';'))));
  if (!type.starts_with(kImage) || type == kImage || !std::ranges::all_of(type, is_in_type)) return std::nullopt;
  return type;
}

std::optional<std::string> sniff_image_type(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG")) return "image/png";
  if (bytes.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
  if (bytes.starts_with("GIF8")) return "image/gif";
  if (bytes.size() > 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") return "image/webp";
  return std::nullopt;
}

}  // namespace velmor
