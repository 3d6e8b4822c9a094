#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace velmor {

/// "2024-01-05", with or without its leading zeros. The day must exist.
std::optional<std::chrono::year_month_day> parse_calendar_date(std::string_view text);

}  // namespace velmor
