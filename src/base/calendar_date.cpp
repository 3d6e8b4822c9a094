/*
 * Reads a year, month and day separated by dashes, and gives nothing if a part is not a number or
 * the day does not exist.
 */
#include "base/calendar_date.hpp"

#include <cstdint>

#include "base/text.hpp"

namespace velmor {

std::optional<std::chrono::year_month_day> parse_calendar_date(std::string_view text) {
  const auto numbers = split(text, "-");
  if (numbers.size() != 3) return std::nullopt;
  const auto year = parse_integer<std::int16_t>(numbers[0]);
  const auto month = parse_integer<std::uint8_t>(numbers[1]);
  const auto day = parse_integer<std::uint8_t>(numbers[2]);
  if (!year || !month || !day) return std::nullopt;
  const auto date = std::chrono::year(*year) / std::chrono::month(*month) / std::chrono::day(*day);
  // The parts can each be valid and the date not: 2023-02-29 is refused here.
  return date.ok() ? std::optional(date) : std::nullopt;
}

}  // namespace velmor
