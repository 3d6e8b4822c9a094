#include "base/json_writer.hpp"

#include <array>
#include <cmath>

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

void append_quoted(std::string& out, std::string_view text) {
  out += '"';
  while (!text.empty()) {
    std::size_t plain = 0;
    while (plain < text.size() && kIsPlain[static_cast<unsigned char>(text[plain])]) ++plain;
    out.append(text.data(), plain);
    text.remove_prefix(plain);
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
  begin_value();
  text_ += bracket;
  ++depth_;
  position_ = Position::First;
}

void Writer::close(char bracket) {
  --depth_;
  if (position_ != Position::First) break_line();
  text_ += bracket;
  position_ = Position::AfterValue;
}

void Writer::begin_value() {
  if (position_ == Position::AfterValue) text_ += ',';
  if (position_ != Position::AfterKey && depth_ > 0) break_line();
  position_ = Position::AfterValue;
}

void Writer::break_line() {
  if (layout_ == Layout::Compact) return;
  text_ += '\n';
  text_.append(depth_ * 2, ' ');
}

}  // namespace velmor::json
