#include "mime/transfer_encoder.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include <fmt/format.h>

#include "base/base64.hpp"
#include "base/text.hpp"
#include "mime/field_writer.hpp"

namespace velmor::mime {
namespace {

constexpr std::size_t kLineLength = 76;
constexpr std::string_view kSoftBreak = "=\r\n";

/// Relays strip the white space that ends a line.
bool is_literal(char c, bool ends_line) {
  if (c == ' ' || c == '\t') return !ends_line;
  return c > ' ' && c <= '~' && c != '=';
}

void append_quoted_line(std::string& out, std::string_view line) {
  std::size_t line_start = out.size();
  for (const char& c : line) {
    const bool literal = is_literal(c, &c == &line.back());
    if (out.size() - line_start + (literal ? 1 : 3) >= kLineLength) {
      out += kSoftBreak;
      line_start = out.size();
    }
    if (literal) {
      out += c;
    } else {
      fmt::format_to(std::back_inserter(out), "={:02X}", static_cast<unsigned char>(c));
    }
  }
}

}  // namespace

void append_quoted_printable(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const std::size_t line_feed = text.find('\n');
    append_quoted_line(out, text.substr(0, line_feed));
    if (line_feed == std::string_view::npos) {
      // Ends the line on the wire without adding a line end to the text.
      out += kSoftBreak;
      return;
    }
    out += "\r\n";
    text.remove_prefix(line_feed + 1);
  }
}

void append_base64_lines(std::string& out, std::string_view bytes) {
  const std::string encoded = encode_base64(bytes);
  for (std::size_t start = 0; start < encoded.size(); start += kLineLength) {
    out.append(encoded, start, kLineLength).append("\r\n");
  }
}

bool is_seven_bit(std::string_view bytes) {
  constexpr std::string_view kForbidden("\0\r\n", 3);
  return is_ascii(bytes) && std::ranges::all_of(split(bytes, "\r\n"), [&](std::string_view line) {
           return line.size() <= kMaxLineLength && line.find_first_of(kForbidden) == std::string_view::npos;
         });
}

}  // namespace velmor::mime
