#include "engine/rules/condition_values.hpp"

#include <charconv>
#include <cstdint>
#include <limits>

#include "base/text.hpp"

namespace velmor {
namespace {

/// What a number too large or too small for a double rounds to.
double saturate(std::string_view number) {
  const auto exponent = number.find_first_of("eE");
  const bool tiny = exponent != std::string_view::npos ? number.substr(exponent + 1).starts_with('-')
                                                       : number.find('.') < number.find_first_of("123456789");
  const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  return number.starts_with('-') ? -magnitude : magnitude;
}

}  // namespace

std::string fold_text(std::string_view text) { return to_lower(trim(text)); }

std::optional<std::chrono::year_month_day> parse_condition_date(std::string_view value) {
  const auto pieces = split(trim(value), "-");
  if (pieces.size() != 3 || pieces[0].size() != 4) return std::nullopt;
  const auto year = parse_integer<std::uint16_t>(pieces[0]);
  const auto month = parse_integer<std::uint8_t>(pieces[1]);
  const auto day = parse_integer<std::uint8_t>(pieces[2]);
  if (!year || !month || !day) return std::nullopt;
  const auto date = std::chrono::year(*year) / std::chrono::month(*month) / std::chrono::day(*day);
  return date.ok() ? std::optional(date) : std::nullopt;
}

std::optional<double> parse_condition_size(std::string_view value) {
  std::string_view number = trim(value);
  if (number.starts_with('+') && !number.starts_with("+-")) number.remove_prefix(1);
  double size = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), size);
  if (error == std::errc::invalid_argument || end != number.data() + number.size()) return std::nullopt;
  return error == std::errc::result_out_of_range ? saturate(number) : size;
}

}  // namespace velmor
