/*
 * Builds JSON text in one string, with a position and a depth deciding where commas and line
 * breaks go. Each key, scalar and opening bracket passes through `begin_value`, which separates it
 * from what came before. Strings are copied in long plain stretches, and only the characters
 * between these are handled one by one.
 */
#include "base/json_writer.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <fmt/format.h>

#include "base/text.hpp"

namespace velmor::json {
namespace {

constexpr auto kIsPlain = [] {
  std::array<bool, 256> plain{};
  for (std::size_t byte = 0x20; byte < 0x80; ++byte) plain.at(byte) = byte != '"' && byte != '\\';
  return plain;
}();

void append_escaped(std::string& out, char32_t character) {
  switch (character) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\b': out += "\\b"; break;
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\f': out += "\\f"; break;
    case '\r': out += "\\r"; break;
    default:
      if (character < 0x20) {
        out += fmt::format("\\u{:04x}", static_cast<unsigned>(character));
      } else {
        append_utf8(out, character);
      }
  }
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = kEachByte * 0x80;

/// Whether eight bytes all go out as they stand: none is a control character, a quotation mark, a reverse solidus
/// or beyond ASCII.
bool all_plain(std::uint64_t bytes) {
  // Sets the high bit of a byte that is zero. A borrow can also mark the byte above it, but only
  // when a real zero lies below, so the answer for the whole word stays right.
  const auto zero_byte = [](std::uint64_t word) { return (word - kEachByte) & ~word; };
  // A byte under 0x20 borrows and gets its high bit set: 0x1F - 0x20 leaves 0xFF, while 0x20
  // leaves 0. The XOR turns a byte equal to the sought character into zero.
  const std::uint64_t special =
      (bytes - kEachByte * 0x20) | zero_byte(bytes ^ (kEachByte * '"')) | zero_byte(bytes ^ (kEachByte * '\\'));
  return ((special | bytes) & kHighBits) == 0;
}

/// The size of the start of a text that goes out as it stands: plain bytes, and characters beyond ASCII written
/// validly.
std::size_t plain_prefix(std::string_view text) {
  std::size_t plain = 0;
  while (plain < text.size()) {
    for (std::uint64_t bytes = 0; plain + sizeof bytes <= text.size(); plain += sizeof bytes) {
      std::memcpy(&bytes, text.data() + plain, sizeof bytes);
      if (!all_plain(bytes)) break;
    }
    while (plain < text.size() && kIsPlain[static_cast<unsigned char>(text[plain])]) ++plain;
    // What stops the scan here is either an ASCII character that needs an escape or the start of a
    // longer sequence, which is kept only if valid.
    if (plain == text.size() || static_cast<unsigned char>(text[plain]) < 0x80) break;
    const std::size_t size = valid_sequence_size(text.substr(plain));
    if (size == 0) break;
    plain += size;
  }
  return plain;
}

void append_quoted(std::string& out, std::string_view text) {
  out += '"';
  while (!text.empty()) {
    const std::size_t plain = plain_prefix(text);
    out.append(text.data(), plain);
    text.remove_prefix(plain);
    // The character must come off the front of `text`, or the loop would not end.
    if (!text.empty()) append_escaped(out, take_character(text));
  }
  out += '"';
}

}  // namespace

void Writer::key(std::string_view name) {
  begin_value();
  append_quoted(text_, name);
  text_ += ':';
  if (layout_ == Layout::Indented) text_ += ' ';
  // Tells the next `begin_value` to add neither comma nor line break, so the value stays beside
  // its key.
  position_ = Position::AfterKey;
}

void Writer::signed_integer(std::int64_t value) {
  const fmt::format_int digits(value);
  raw({digits.data(), digits.size()});
}

void Writer::unsigned_integer(std::uint64_t value) {
  const fmt::format_int digits(value);
  raw({digits.data(), digits.size()});
}

void Writer::real(double value) {
  if (!std::isfinite(value)) return null();
  // 1.0 formats as "1" and gets ".0" added; 1e+20 has an exponent and stays as it is.
  const auto digits = fmt::format("{}", value);
  raw(digits.find_first_of(".e") == std::string::npos ? digits + ".0" : digits);
}

void Writer::string(std::string_view value) {
  begin_value();
  append_quoted(text_, value);
}

void Writer::raw(std::string_view text) {
  begin_value();
  text_ += text;
}

void Writer::open(char bracket) {
  // The container is itself a value of its parent, so it is separated before the depth grows.
  begin_value();
  text_ += bracket;
  ++depth_;
  position_ = Position::First;
}

void Writer::close(char bracket) {
  // The depth drops first, so that the bracket lines up with the line that opened it. An empty
  // container stays on one line, as "{}".
  --depth_;
  if (position_ != Position::First) break_line();
  text_ += bracket;
  position_ = Position::AfterValue;
}

void Writer::begin_value() {
  if (position_ == Position::AfterValue) text_ += ',';
  // At depth 0 there is no break, so the text does not start with an empty line.
  if (position_ != Position::AfterKey && depth_ > 0) break_line();
  position_ = Position::AfterValue;
}

void Writer::break_line() {
  if (layout_ == Layout::Compact) return;
  text_ += '\n';
  text_.append(depth_ * 2, ' ');
}

}  // namespace velmor::json
