#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

/// Dates as IMAP writes them.
namespace velmor {

/// An INTERNALDATE, " 5-Jan-2024 09:03:00 +0100", in RFC 3339 and in its own offset. None when it is no real moment.
std::optional<std::string> internal_date_to_rfc3339(std::string_view text);

/// The form that SEARCH takes: "5-Jan-2024".
std::string search_date_text(std::chrono::year_month_day date);

}  // namespace velmor
