/*
 * Decodes, converts, measures and trims UTF-8 text, with ICU supplying the Unicode rules. Most of
 * the walking goes through `take_sequence`, which shortens the caller's view by one sequence at
 * each call, so the loops end when the view is empty. Functions that return a view, such as
 * `split` and `trim`, point into the caller's bytes, which must outlive it.
 */
#include "base/text.hpp"

#include <array>
#include <cstdint>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace velmor {
namespace {

constexpr std::size_t kLongestSequence = U8_MAX_LENGTH;

bool is_continuation(char byte) { return U8_IS_TRAIL(byte); }

/// Negative for an invalid sequence, of which the longest valid start is removed.
UChar32 take_sequence(std::string_view& text) {
  // Four bytes hold any sequence, so the clamp loses nothing and keeps a huge size from
  // overflowing the 32-bit length. The text must not be empty: `U8_NEXT` reads a byte before it
  // checks the length.
  const auto length = static_cast<std::int32_t>(std::min(text.size(), kLongestSequence));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::int32_t used = 0;
  UChar32 character = 0;
  U8_NEXT(bytes, used, length, character);
  text.remove_prefix(static_cast<std::size_t>(used));
  return character;
}

template <typename Convert>
std::string map_bytes(std::string_view text, Convert convert) {
  std::string mapped(text);
  for (char& byte : mapped) byte = convert(byte);
  return mapped;
}

using CaseMapping = void(const char*, std::uint32_t, icu::StringPiece, icu::ByteSink&, icu::Edits*, UErrorCode&);

std::string map_case(std::string_view text, CaseMapping* convert) {
  std::string mapped;
  icu::StringByteSink<std::string> sink(&mapped, static_cast<std::int32_t>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  convert("", 0, icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())), sink, nullptr, status);
  // A failed conversion discards any partial output and gives the text back unchanged.
  return U_SUCCESS(status) != 0 ? mapped : std::string(text);
}

}  // namespace

bool is_ascii(std::string_view text) {
  // Any byte of 0x80 or more leaves its high bit in the union, so one comparison settles the whole
  // text. An empty text counts as ASCII.
  unsigned char seen = 0;
  for (const char byte : text) seen |= static_cast<unsigned char>(byte);
  return seen < 0x80;
}

std::string ascii_lower(std::string_view text) {
  return map_bytes(text, [](char byte) { return ascii_lower(byte); });
}

std::string ascii_upper(std::string_view text) {
  return map_bytes(text, [](char byte) { return ascii_upper(byte); });
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  // An empty separator would be found at 0 forever, so the second test stops the loop and the
  // whole text becomes the one piece. "a,,b" split on "," gives "a", "" and "b".
  for (auto end = text.find(separator); end != std::string_view::npos && !separator.empty();
       end = text.find(separator)) {
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end + separator.size());
  }
  pieces.push_back(text);
  return pieces;
}

std::string join(std::span<const std::string> pieces, std::string_view separator) {
  std::string joined;
  for (const auto& piece : pieces) {
    // Compares addresses, not contents, so a later piece equal to the first still gets its
    // separator.
    if (&piece != pieces.data()) joined += separator;
    joined += piece;
  }
  return joined;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string replaced;
  replaced.reserve(text.size());
  for (auto found = text.find(from); found != std::string_view::npos && !from.empty(); found = text.find(from)) {
    replaced.append(text.substr(0, found)).append(to);
    text.remove_prefix(found + from.size());
  }
  replaced += text;
  return replaced;
}

char32_t take_character(std::string_view& text) {
  const UChar32 character = take_sequence(text);
  return character < 0 ? kReplacementCharacter : static_cast<char32_t>(character);
}

std::size_t valid_sequence_size(std::string_view text) {
  std::string_view rest = text;
  return take_sequence(rest) < 0 ? 0 : text.size() - rest.size();
}

void append_utf8(std::string& text, char32_t character) {
  // `U8_APPEND_UNSAFE` checks nothing, so surrogates and values above 0x10FFFF must be replaced
  // first.
  if (character > UCHAR_MAX_VALUE || U_IS_SURROGATE(character)) character = kReplacementCharacter;
  std::array<char, kLongestSequence> bytes{};
  std::size_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, character);
  text.append(bytes.data(), length);
}

bool is_valid_utf8(std::string_view text) {
  if (is_ascii(text)) return true;
  while (!text.empty()) {
    if (take_sequence(text) < 0) return false;
  }
  return true;
}

std::string repair_utf8(std::string_view text) {
  if (is_valid_utf8(text)) return std::string(text);
  std::string repaired;
  while (!text.empty()) append_utf8(repaired, take_character(text));
  return repaired;
}

std::u16string to_utf16(std::string_view text) {
  std::u16string units;
  while (!text.empty()) {
    const char32_t character = take_character(text);
    if (U_IS_BMP(character)) {
      units += static_cast<char16_t>(character);
    } else {
      // Beyond U+FFFF one character takes two units: U+1F600 becomes 0xD83D, 0xDE00.
      units += {U16_LEAD(character), U16_TRAIL(character)};
    }
  }
  return units;
}

std::size_t count_characters(std::string_view text) {
  std::size_t count = 0;
  for (; !text.empty(); ++count) take_sequence(text);
  return count;
}

std::string_view first_characters(std::string_view text, std::size_t count) {
  std::string_view rest = text;
  for (; count > 0 && !rest.empty(); --count) take_sequence(rest);
  return text.substr(0, text.size() - rest.size());
}

// Steps back while the cut would fall before a continuation byte. For "é" (C3 A9) and size 1, the
// byte at 1 is A9, so the size drops to 0 and the result is empty. A size beyond the text returns
// all of it.
std::string_view first_bytes(std::string_view text, std::size_t size) {
  while (size > 0 && size < text.size() && is_continuation(text[size])) --size;
  return text.substr(0, size);
}

bool is_white_space(char32_t character) {
  if (character < 0x80) return character == ' ' || (character >= '\t' && character <= '\r');
  return u_isUWhiteSpace(static_cast<UChar32>(character)) != 0;
}

bool is_alphanumeric(char32_t character) {
  const auto code_point = static_cast<UChar32>(character);
  return u_isUAlphabetic(code_point) != 0 || (U_GET_GC_MASK(code_point) & U_GC_N_MASK) != 0;
}

std::string_view trim_start(std::string_view text) {
  // `text` advances only after the character just read proved to be white space, so the first
  // other character is kept.
  for (std::string_view rest = text; !rest.empty() && is_white_space(take_character(rest));) text = rest;
  return text;
}

std::string_view trim_end(std::string_view text) {
  while (!text.empty()) {
    const std::string_view before = first_bytes(text, text.size() - 1);
    std::string_view last = text.substr(before.size());
    // `before` steps back over continuation bytes, even stray ones, so `last` may hold more than
    // one character. For a space followed by 0x80 it holds both: the space is read, a byte
    // remains, and the trimming stops.
    if (!is_white_space(take_character(last)) || !last.empty()) break;
    text = before;
  }
  return text;
}

std::string_view trim(std::string_view text) { return trim_end(trim_start(text)); }

std::string to_lower(std::string_view text) {
  return is_ascii(text) ? ascii_lower(text) : map_case(text, icu::CaseMap::utf8ToLower);
}

std::string to_upper(std::string_view text) {
  return is_ascii(text) ? ascii_upper(text) : map_case(text, icu::CaseMap::utf8ToUpper);
}

std::string sanitize_server_text(std::string_view text, std::size_t limit) {
  std::string kept;
  while (limit > 0 && !text.empty()) {
    const char32_t character = take_character(text);
    // `continue` passes over the decrement, so control characters use up none of the limit: with
    // limit 2, "a", a line break and "bc" give "ab".
    if (is_control(character)) continue;
    append_utf8(kept, character);
    --limit;
  }
  return kept;
}

}  // namespace velmor
