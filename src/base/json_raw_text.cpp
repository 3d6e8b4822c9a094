#include "base/json_raw_text.hpp"

#include <algorithm>
#include <cstdint>

#include "base/text.hpp"

namespace velmor::json {
namespace {

/// A whole string, a whole number, or else one character.
std::string_view first_token(std::string_view text) {
  if (text.front() == '"') return text.substr(0, end_of_string(text, 0) + 1);
  return text.substr(0, std::max<std::size_t>(text.find_first_not_of("0123456789+-.eE"), 1));
}

bool is_huge_integer(std::string_view token) {
  const std::string_view digits = token.substr(token.starts_with('-') ? 1 : 0);
  return !digits.empty() && std::ranges::all_of(digits, is_ascii_digit) && !parse_integer<std::uint64_t>(token) &&
         !parse_integer<std::int64_t>(token);
}

}  // namespace

std::size_t end_of_string(std::string_view text, std::size_t quote) {
  std::size_t at = quote + 1;
  while (at < text.size() && text[at] != '"') at += text[at] == '\\' ? 2U : 1U;
  return at;
}

std::string widen_huge_integers(std::string_view text) {
  std::string widened;
  while (!text.empty()) {
    const std::string_view token = first_token(text);
    widened.append(token).append(is_huge_integer(token) ? ".0" : "");
    text.remove_prefix(token.size());
  }
  return widened;
}

}  // namespace velmor::json
