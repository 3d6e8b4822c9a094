/*
 * Decodes references in a single pass from left to right, copying the text between them unchanged.
 * Each decoder receives what follows the ampersand and returns the length it consumed; on zero it
 * has appended nothing, and the caller restores the ampersand. Decoded output is not scanned
 * again, so "&amp;lt;" becomes "&lt;".
 */
#include "html/character_references.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "base/text.hpp"
#include "html/character_tables.hpp"

namespace velmor::html {
namespace {

constexpr char32_t kLastCharacter = 0x10FFFF;
constexpr char32_t kFirstC1Control = 0x80;
constexpr std::size_t kLongestLegacyName = 6;

std::optional<std::string_view> find_name(std::string_view name) {
  static const std::unordered_map<std::string_view, std::string_view> by_name{kNamedReferences.begin(),
                                                                              kNamedReferences.end()};
  const auto found = by_name.find(name);
  if (found == by_name.end()) return std::nullopt;
  return found->second;
}

char32_t character_numbered(char32_t number) {
  if (number == 0 || number > kLastCharacter || (number >= 0xD800 && number <= 0xDFFF)) return kReplacementCharacter;
  const bool is_c1_control = number >= kFirstC1Control && number < kFirstC1Control + kWindows1252Characters.size();
  // Numbers in this range are read as Windows-1252 bytes: "&#128;" takes entry 0, the euro sign.
  return is_c1_control ? kWindows1252Characters[number - kFirstC1Control] : number;
}

// These two are given what follows an "&", and return how much of it was a reference.

std::size_t decode_number(std::string_view text, std::string& decoded) {
  const bool hexadecimal = starts_with_ignoring_case(text, "#x");
  const unsigned base = hexadecimal ? 16 : 10;
  const std::size_t start = hexadecimal ? 2 : 1;
  char32_t number = 0;
  auto end = start;
  for (; end < text.size(); ++end) {
    // A character that is no digit counts as `base` and ends the loop, as does "a" in a decimal
    // number.
    const auto digit = hex_digit_value(text[end]).value_or(base);
    if (digit >= base) break;
    // The cap lies just past the last character, so a long number cannot wrap round to a valid
    // one, yet all its digits are consumed.
    number = std::min<char32_t>(number * base + digit, kLastCharacter + 1);
  }
  if (end == start) return 0;
  append_utf8(decoded, character_numbered(number));
  return text.substr(end).starts_with(';') ? end + 1 : end;
}

std::size_t decode_name(std::string_view text, ReferenceContext context, std::string& decoded) {
  const auto size = static_cast<std::size_t>(std::ranges::find_if_not(text, is_ascii_alphanumeric) - text.begin());
  const auto following = text.substr(size);
  // The semicolon is part of the key. The whole name goes first, so "&notin;" is not cut down to
  // "&not".
  if (const auto found = following.starts_with(';') ? find_name(text.substr(0, size + 1)) : std::nullopt) {
    decoded += *found;
    return size + 1;
  }
  // The oldest names need no semicolon, and may be followed directly by letters.
  for (auto prefix = std::min(size, kLongestLegacyName); prefix >= 2; --prefix) {
    // In an attribute only the whole run of letters and digits may match, and no "=" may follow
    // it: "&copy2" stays as it is.
    if (context == ReferenceContext::Attribute && (prefix < size || following.starts_with('='))) break;
    if (const auto found = find_name(text.substr(0, prefix))) {
      decoded += *found;
      return prefix;
    }
  }
  return 0;
}

}  // namespace

void decode_references(std::string_view text, ReferenceContext context, std::string& decoded) {
  for (auto ampersand = text.find('&'); ampersand != std::string_view::npos; ampersand = text.find('&')) {
    decoded += text.substr(0, ampersand);
    text.remove_prefix(ampersand + 1);
    const auto size = text.starts_with('#') ? decode_number(text, decoded) : decode_name(text, context, decoded);
    if (size == 0) decoded += '&';
    text.remove_prefix(size);
  }
  decoded += text;
}

}  // namespace velmor::html
