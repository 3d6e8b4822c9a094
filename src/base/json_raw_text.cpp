#include "base/json_raw_text.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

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
  // Jumps from quote to quote, which is many times quicker than a look at each character of a long text.
  for (std::size_t at = quote + 1; at < text.size(); ++at) {
    const void* found = std::memchr(text.data() + at, '"', text.size() - at);
    if (found == nullptr) break;
    at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    // An odd run of backslashes escapes it. The run cannot reach the opening quote.
    std::size_t backslashes = 0;
    while (text[at - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return at;
  }
  return text.size();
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
