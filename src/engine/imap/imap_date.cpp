/*
 * Converts between the dates of IMAP and those used elsewhere: INTERNALDATE to RFC 3339, and a
 * calendar date to the form for SEARCH. Month names are matched in any case but written as in the
 * table.
 */
#include "engine/imap/imap_date.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/time.hpp"

namespace velmor {
namespace {

constexpr auto kMonths = std::to_array<std::string_view>(
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"});

/// From 1; past 12 for a name that is no month.
std::ptrdiff_t month_number(std::string_view name) {
  const auto is_name = [&](std::string_view month) { return equals_ignoring_case(month, name); };
  return std::ranges::find_if(kMonths, is_name) - kMonths.begin() + 1;
}

}  // namespace

std::optional<std::string> internal_date_to_rfc3339(std::string_view text) {
  const auto words = split(trim(text), " ");
  if (words.size() != 3) return std::nullopt;
  const auto date = split(words[0], "-");
  const std::string_view time = words[1];
  const std::string_view offset = words[2];
  if (date.size() != 3 || offset.size() != std::string_view("+0100").size()) return std::nullopt;

  // "5-Jan-2024 09:03:00 +0100" becomes "2024-01-05T09:03:00+01:00". An unknown month yields 13,
  // which the parse below rejects along with other impossible values.
  auto moment = fmt::format("{}-{:02}-{:0>2}T{}{}:{}", date[2], month_number(date[1]), date[0], time,
                            offset == "-0000" ? "+00" : offset.substr(0, 3), offset.substr(3));
  if (!parse_rfc3339(moment)) return std::nullopt;
  return moment;
}

std::string search_date_text(std::chrono::year_month_day date) {
  // The day is not padded. A month of 0 would make at() throw.
  return fmt::format("{}-{}-{:04}", unsigned{date.day()}, kMonths.at(unsigned{date.month()} - 1), int{date.year()});
}

}  // namespace velmor
