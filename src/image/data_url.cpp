/*
 * Splits a "data:" URL at its first comma into a header and a body, undoes the body's
 * percent-escapes, and decodes base64 if the header's last parameter asks for it.
 */
#include "image/data_url.hpp"

#include <array>

#include "base/percent_encoding.hpp"
#include "base/text.hpp"

namespace velmor::image {
namespace {

constexpr std::string_view kAsciiWhiteSpace = "\t\n\f\r ";

std::optional<unsigned> base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (is_ascii_digit(c)) return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return std::nullopt;
}

/// The forgiving base64 of the web: white space anywhere, padding optional, but no stray bits.
std::optional<std::string> forgiving_base64(std::string_view text) {
  std::string digits;
  digits.reserve(text.size());
  for (const char c : text) {
    if (!kAsciiWhiteSpace.contains(c)) digits += c;
  }
  // Padding goes only when it completes a group of four: "QQ==" becomes "QQ", and a bare "QQ" is
  // fine, but "QQ=" keeps its sign and fails below.
  if (digits.size() % 4 == 0 && digits.ends_with("==")) {
    digits.resize(digits.size() - 2);
  } else if (digits.size() % 4 == 0 && digits.ends_with('=')) {
    digits.pop_back();
  }
  // A lone last digit carries 6 bits, too few for a byte.
  if (digits.size() % 4 == 1) return std::nullopt;
  std::string bytes;
  bytes.reserve(digits.size() / 4 * 3 + 2);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char c : digits) {
    const auto value = base64_value(c);
    if (!value) return std::nullopt;
    // Old bits fall off the top of the buffer, but at most 6 are still pending when a digit
    // arrives. "TWE" yields "Ma" and leaves two zero bits.
    buffer = (buffer << 6) | *value;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  // "QQ" leaves four zero bits and decodes to "A"; "QR" leaves 0001 and is refused.
  if ((buffer & ((1U << bits) - 1)) != 0) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<DataUrl> parse_data_url(std::string_view url) {
  url = trim(url);
  constexpr std::string_view kScheme = "data:";
  if (!starts_with_ignoring_case(url, kScheme)) return std::nullopt;
  url.remove_prefix(kScheme.size());
  const auto comma = url.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto header = url.substr(0, comma);
  // Escapes are undone before base64 is read, so "%3D" can serve as padding.
  const auto body = percent_decode(url.substr(comma + 1));

  bool is_base64 = false;
  // "base64" counts only after the last semicolon: "image/png;base64;x" is taken as plain bytes.
  if (const auto last = header.rfind(';'); last != std::string_view::npos) {
    if (equals_ignoring_case(trim(header.substr(last + 1)), "base64")) {
      is_base64 = true;
      header = header.substr(0, last);
    }
  }
  auto type = ascii_lower(trim(header.substr(0, header.find(';'))));
  if (type.empty() || !type.contains('/')) type = "text/plain";
  if (!is_base64) return DataUrl{.mime_type = std::move(type), .bytes = body};
  auto bytes = forgiving_base64(body);
  if (!bytes) return std::nullopt;
  return DataUrl{.mime_type = std::move(type), .bytes = std::move(*bytes)};
}

}  // namespace velmor::image
