/*
 * Reads the server's EHLO reply into sets of keywords and login mechanisms plus an optional size
 * limit. Each line is upper-cased before it is split, so later look-ups must use upper case.
 */
#include "engine/smtp/capabilities.hpp"

#include <ranges>
#include <string_view>
#include <vector>

#include "base/text.hpp"

namespace velmor {
namespace {

std::vector<std::string> split_ehlo_line(std::string_view line) {
  std::vector<std::string> words;
  bool in_word = false;
  while (!line.empty()) {
    const char32_t character = take_character(line);
    const bool blank = is_white_space(character);
    // A word is opened only at its first non-blank character, so runs of blanks and blanks at
    // either end give no empty words.
    if (!blank) append_utf8(in_word ? words.back() : words.emplace_back(), character);
    in_word = !blank;
  }
  return words;
}

/// RFC 1870: zero, like no number at all, means that there is no fixed limit.
std::optional<std::uint64_t> size_limit_of(const std::vector<std::string>& words) {
  // "SIZE 1000" gives 1000, while "SIZE", "SIZE 0" and a word that does not parse all give none.
  const auto limit = words.size() > 1 ? parse_integer<std::uint64_t>(words[1]) : std::nullopt;
  return limit == 0U ? std::nullopt : limit;
}

}  // namespace

SmtpCapabilities read_capabilities(const SmtpReply& ehlo) {
  SmtpCapabilities capabilities;
  // The first line is the server's greeting.
  for (const std::string& line : ehlo.lines | std::views::drop(1)) {
    const auto words = split_ehlo_line(to_upper(line));
    if (words.empty()) continue;
    // Mechanisms from several AUTH lines add up, and a bare AUTH adds none.
    if (words.front() == "AUTH") capabilities.auth_mechanisms.insert(words.begin() + 1, words.end());
    if (words.front() == "SIZE") capabilities.size_limit = size_limit_of(words);
    capabilities.keywords.insert(words.front());
  }
  return capabilities;
}

}  // namespace velmor
