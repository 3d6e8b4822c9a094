#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

/// How the value of a condition reads, for validation and matching alike. Blanks may surround it.
namespace velmor {

/// The form in which texts are compared: trimmed and in lower case.
std::string fold_text(std::string_view text);

/// "2024-03-15". The day must exist.
std::optional<std::chrono::year_month_day> parse_condition_date(std::string_view value);

/// A number of kilobytes, with a decimal point and an exponent if need be. May be negative, infinite or not a number.
std::optional<double> parse_condition_size(std::string_view value);

}  // namespace velmor
