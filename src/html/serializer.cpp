/*
 * Appends markup to one growing string, piece by piece as the caller asks for it. Opening a tag
 * records whether the element holds raw text, which decides if the text that follows is escaped,
 * and an end tag clears that again. Escaping copies plain runs whole and stops only at bytes
 * marked in a table.
 */
#include "html/serializer.hpp"

#include <array>

namespace velmor::html {
namespace {

constexpr std::string_view kNoBreakSpace = "\u00A0";

/// The bytes at which a character that needs escaping can begin.
using ByteSet = std::array<bool, 256>;

consteval ByteSet escaped_with(std::string_view characters) {
  ByteSet set{};
  // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative indices.
  for (const char c : characters) set[static_cast<unsigned char>(c)] = true;
  set[static_cast<unsigned char>(kNoBreakSpace.front())] = true;
  return set;
}

constexpr ByteSet kEscapedInText = escaped_with("&<>");
constexpr ByteSet kEscapedInAttribute = escaped_with("&\"");

/// Appends the first character of `text`, as a reference if it has one, and returns how many bytes that took care of.
std::size_t append_reference(std::string& html, std::string_view text) {
  switch (text.front()) {
    case '&': html += "&amp;"; return 1;
    case '<': html += "&lt;"; return 1;
    case '>': html += "&gt;"; return 1;
    case '"': html += "&quot;"; return 1;
    default: break;
  }
  const bool is_no_break_space = text.starts_with(kNoBreakSpace);
  html += is_no_break_space ? "&nbsp;" : text.substr(0, 1);
  return is_no_break_space ? kNoBreakSpace.size() : 1;
}

void append_escaped(std::string& html, std::string_view text, const ByteSet& escaped) {
  while (!text.empty()) {
    // For "a&b", the first round copies "a" and writes the reference for "&"; the second copies
    // "b" and ends with nothing left.
    std::size_t plain = 0;
    while (plain < text.size() && !escaped[static_cast<unsigned char>(text[plain])]) ++plain;
    html += text.substr(0, plain);
    text.remove_prefix(plain);
    if (!text.empty()) text.remove_prefix(append_reference(html, text));
  }
}

}  // namespace

void Serializer::open_tag(const Node& element) {
  html_ += '<';
  html_ += element.text;
  in_raw_text_ = kRawTextElements.contains(element.tag);
}

std::size_t Serializer::attribute(std::string_view name, std::string_view value) {
  html_ += ' ';
  html_ += name;
  html_ += "=\"";
  // An offset, unlike a pointer, stays valid when the string grows and reallocates.
  const auto start = html_.size();
  append_escaped(html_, value, kEscapedInAttribute);
  html_ += '"';
  return start;
}

void Serializer::finish_tag() { html_ += '>'; }

void Serializer::end_tag(const Node& element) {
  in_raw_text_ = false;
  if (kVoidElements.contains(element.tag)) return;
  html_ += "</";
  html_ += element.text;
  html_ += '>';
}

void Serializer::word_break() { html_ += "<wbr>"; }

void Serializer::text(std::string_view text) {
  if (in_raw_text_) {
    html_ += text;
  } else {
    append_escaped(html_, text, kEscapedInText);
  }
}

}  // namespace velmor::html
