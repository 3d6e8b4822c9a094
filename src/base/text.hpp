#pragma once

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Text is UTF-8 in `std::string`. A "character" is a Unicode scalar value.
namespace velmor {

// ASCII, for protocols and file formats.

constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_ascii_alphanumeric(char c) { return is_ascii_digit(c) || is_ascii_alpha(c); }
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

constexpr std::optional<unsigned> hex_digit_value(char c) {
  if (is_ascii_digit(c)) return c - '0';
  if (ascii_lower(c) >= 'a' && ascii_lower(c) <= 'f') return ascii_lower(c) - 'a' + 10;
  return std::nullopt;
}

constexpr bool equals_ignoring_case(std::string_view left, std::string_view right) {
  return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                    [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
}

constexpr bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return equals_ignoring_case(text.substr(0, prefix.size()), prefix);
}

bool is_ascii(std::string_view text);
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);

/// The whole text as a number that fits `T`: no blank, no plus sign, nothing after it.
template <std::integral T>
std::optional<T> parse_integer(std::string_view text, int base = 10) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// Every piece, the empty ones too: an empty text has one.
std::vector<std::string_view> split(std::string_view text, std::string_view separator);
std::string join(std::span<const std::string> pieces, std::string_view separator);
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

// Unicode.

constexpr char32_t kReplacementCharacter = U'\uFFFD';

/// Removes the first character from a text that is not empty. An invalid sequence reads as U+FFFD.
char32_t take_character(std::string_view& text);
/// The size in bytes of the character that begins a text, or 0 when the text begins with an invalid sequence.
std::size_t valid_sequence_size(std::string_view text);
void append_utf8(std::string& text, char32_t character);
bool is_valid_utf8(std::string_view text);
/// Each invalid sequence becomes U+FFFD.
std::string repair_utf8(std::string_view text);
std::u16string to_utf16(std::string_view text);

std::size_t count_characters(std::string_view text);
std::string_view first_characters(std::string_view text, std::size_t count);
/// The longest start of at most `size` bytes that cuts no character.
std::string_view first_bytes(std::string_view text, std::size_t size);

/// U+0000 to U+001F and U+007F to U+009F: line breaks and tabs too.
constexpr bool is_control(char32_t character) { return character < 0x20 || (character >= 0x7F && character <= 0x9F); }
bool is_white_space(char32_t character);
/// A letter or a number of any script.
bool is_alphanumeric(char32_t character);

template <std::predicate<char32_t> Test>
bool any_character(std::string_view text, Test test) {
  while (!text.empty()) {
    if (test(take_character(text))) return true;
  }
  return false;
}

/// These three remove Unicode white space.
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
std::string_view trim(std::string_view text);

/// The full case mappings of Unicode, whatever the user's locale.
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

/// Makes outside text fit to show: drops the control characters, then keeps the first `limit` characters.
std::string sanitize_server_text(std::string_view text, std::size_t limit);

}  // namespace velmor
