/*
 * Converts between clock moments and RFC 3339 text. Reading checks the shape of a field before its
 * digits become a number, then works from the front: 19 characters of date and time, the optional
 * fraction, and an offset that must use up the rest. Writing formats whole seconds and fraction
 * apart.
 */
#include "base/time.hpp"

#include <algorithm>

#include <cctz/time_zone.h>
#include <fmt/format.h>

#include "base/calendar_date.hpp"
#include "base/text.hpp"

namespace velmor {
namespace {

using namespace std::chrono;

/// Whether the text has the pattern's shape, where "9" stands for a digit.
bool has_shape(std::string_view text, std::string_view pattern) {
  return std::ranges::equal(text, pattern,
                            [](char c, char shape) { return shape == '9' ? is_ascii_digit(c) : c == shape; });
}

unsigned number_at(std::string_view text, std::size_t start, std::size_t length) {
  return parse_integer<unsigned>(text.substr(start, length)).value_or(0);
}

std::optional<sys_days> parse_date(std::string_view text) {
  if (!has_shape(text, "9999-99-99")) return std::nullopt;
  const auto date = parse_calendar_date(text);
  return date ? std::optional(sys_days(*date)) : std::nullopt;
}

std::optional<minutes> parse_hours_and_minutes(std::string_view text) {
  if (!has_shape(text, "99:99") || number_at(text, 0, 2) > 23 || number_at(text, 3, 2) > 59) return std::nullopt;
  return hours(number_at(text, 0, 2)) + minutes(number_at(text, 3, 2));
}

// The offset is local time minus UTC, so the caller subtracts it: 12:00 at "+02:00" is 10:00 UTC.
std::optional<minutes> parse_offset(std::string_view text) {
  if (equals_ignoring_case(text, "Z")) return minutes(0);
  if (!text.starts_with('+') && !text.starts_with('-')) return std::nullopt;
  const auto size = parse_hours_and_minutes(text.substr(1));
  return size && text.starts_with('-') ? -*size : size;
}

/// Removes the point and its digits, if there are any.
nanoseconds take_fraction(std::string_view& text) {
  if (!has_shape(text.substr(0, 2), ".9")) return {};
  const auto end = std::min(text.find_first_not_of("0123456789", 1), text.size());
  std::string digits(text.substr(1, end - 1));
  // Nine digits are nanoseconds: "5" grows to "500000000", and digits past the ninth are cut off,
  // not rounded.
  digits.resize(9, '0');
  text.remove_prefix(end);
  return nanoseconds(number_at(digits, 0, 9));
}

}  // namespace

std::string now_rfc3339(Instant moment) {
  const auto [whole, fraction] = Timestamp::of(moment);
  // The nine digits lose their trailing groups of three zeros: 120000000 becomes "120", and a
  // whole second leaves nothing, which drops the point too.
  std::string digits = fmt::format("{:09}", fraction.count());
  while (digits.ends_with("000")) digits.resize(digits.size() - 3);
  const auto pattern = fmt::format("%E4Y-%m-%dT%H:%M:%S{}{}%Ez", digits.empty() ? "" : ".", digits);
  return cctz::format(pattern, whole, cctz::local_time_zone());
}

Timestamp Timestamp::of(Instant moment) {
  // `floor` rounds towards the past, so the fraction is never negative: half a second before 1970
  // is second -1 plus 500,000,000 ns.
  const auto whole = floor<std::chrono::seconds>(moment);
  return {whole, moment - whole};
}

std::optional<Timestamp> parse_rfc3339(std::string_view text) {
  // The shortest valid text, such as "2024-01-31T08:05:09Z", has 20 characters. Testing the size
  // first also keeps `text[10]` and `substr(16, 3)` in range.
  if (text.size() < 20 || !std::string_view("Tt ").contains(text[10]) || !has_shape(text.substr(16, 3), ":99")) {
    return std::nullopt;
  }
  const auto date = parse_date(text.substr(0, 10));
  const auto time = parse_hours_and_minutes(text.substr(11, 5));
  const unsigned second = number_at(text, 17, 2);
  text.remove_prefix(19);
  const auto fraction = take_fraction(text);
  const auto offset = parse_offset(text);
  if (!date || !time || !offset || second > 60) return std::nullopt;
  // A leap second is read as the second before it.
  return Timestamp{*date + *time + seconds(std::min(second, 59U)) - *offset, fraction};
}

}  // namespace velmor
