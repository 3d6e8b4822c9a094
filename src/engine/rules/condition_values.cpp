/*
 * Turns the typed value of a condition into something comparable: a folded string, a calendar day
 * or a double, where the last two give none for text that cannot be read that way.
 */
#include "engine/rules/condition_values.hpp"

#include <charconv>
#include <limits>

#include "base/calendar_date.hpp"
#include "base/text.hpp"

namespace velmor {
namespace {

/// What a number too large or too small for a double rounds to.
double saturate(std::string_view number) {
  const auto exponent = number.find_first_of("eE");
  // With an exponent, its sign decides: "1e-999" becomes 0 and "1e999" infinity. Without one, a
  // point ahead of the first nonzero digit means tiny, and a number with no point counts as huge,
  // since `npos` is less than nothing.
  const bool tiny = exponent != std::string_view::npos ? number.substr(exponent + 1).starts_with('-')
                                                       : number.find('.') < number.find_first_of("123456789");
  const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  return number.starts_with('-') ? -magnitude : magnitude;
}

}  // namespace

std::string fold_text(std::string_view text) { return to_lower(trim(text)); }

std::optional<std::chrono::year_month_day> parse_condition_date(std::string_view value) {
  value = trim(value);
  // "15-03-24" is no day of the year 15.
  return value.find('-') == std::string_view("YYYY").size() ? parse_calendar_date(value) : std::nullopt;
}

std::optional<double> parse_condition_size(std::string_view value) {
  std::string_view number = trim(value);
  // `from_chars` takes no leading plus. In "+-5" it is left in place, so that the text is refused
  // instead of read as -5.
  if (number.starts_with('+') && !number.starts_with("+-")) number.remove_prefix(1);
  double size = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), size);
  // The whole text must be used up: "12 KB" gives none. A number out of range still moves `end`
  // past its digits, so it gets through to the next line.
  if (error == std::errc::invalid_argument || end != number.data() + number.size()) return std::nullopt;
  return error == std::errc::result_out_of_range ? saturate(number) : size;
}

}  // namespace velmor
