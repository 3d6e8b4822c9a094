/*
 * Writes chosen bytes as "%XX" and turns such escapes back into bytes.
 */
#include "base/percent_encoding.hpp"

#include <optional>

#include "base/text.hpp"

namespace velmor {
namespace {

std::optional<char> escaped_byte(std::string_view text) {
  if (text.size() < 3 || text[0] != '%') return std::nullopt;
  return parse_integer<unsigned char>(text.substr(1, 2), 16);
}

}  // namespace

std::string percent_encode(std::string_view text, const EscapeSet& set) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    if (set.contains(c)) {
      // Unsigned, since a negative `char` would give a negative index. Byte 0xE9 is 14 * 16 + 9
      // and becomes "%E9".
      const auto byte = static_cast<unsigned char>(c);
      encoded += {'%', kDigits[byte / 16], kDigits[byte % 16]};
    } else {
      encoded += c;
    }
  }
  return encoded;
}

std::string percent_decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  while (!text.empty()) {
    const auto byte = escaped_byte(text);
    // A percent sign without a valid escape stays as it is. Decoded output is not decoded again:
    // "%2541" gives "%41".
    decoded += byte.value_or(text.front());
    text.remove_prefix(byte ? 3 : 1);
  }
  return decoded;
}

}  // namespace velmor
