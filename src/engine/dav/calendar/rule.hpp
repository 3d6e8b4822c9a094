#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "engine/dav/calendar/zones.hpp"

/// The part of RRULE that the program understands. Any other part, and any unreadable one, is ignored.
namespace velmor::dav {

/// Weekdays are numbered from Monday, 0.
constexpr std::array<std::string_view, 7> kWeekdayCodes{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
using Weekdays = std::bitset<kWeekdayCodes.size()>;

std::size_t weekday_of(Day day);
std::optional<std::size_t> parse_weekday(std::string_view code);
/// How many days, 0 to 6, lead from one weekday to the other.
std::size_t days_between_weekdays(std::size_t from, std::size_t to);

enum class Frequency { None, Daily, Weekly, Monthly, Yearly };

struct Rule {
  /// Without one, the start is the only occurrence.
  Frequency frequency = Frequency::None;
  std::int64_t interval = 1;
  /// At most 1,000.
  std::optional<std::int64_t> count;
  /// The last instant at which an occurrence may start.
  std::optional<Seconds> until;
  /// For a weekly rule only.
  Weekdays by_day;
  std::size_t week_start = 0;
};

/// Views into the value, by key. Of a repeated key, the last value stays.
using RuleParts = std::map<std::string_view, std::string_view, std::less<>>;

RuleParts rrule_parts(std::string_view value);
Rule parse_rule(std::string_view value, const Zone& system_zone);

}  // namespace velmor::dav
