#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/dav/calendar/zones.hpp"

/// An RRULE, as RFC 5545 defines it for the frequencies of a day and longer.
namespace velmor::dav {

struct IcalDateTime;

/// Weekdays are numbered from Monday, 0.
constexpr std::array<std::string_view, 7> kWeekdayCodes{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
using Weekdays = std::bitset<kWeekdayCodes.size()>;

std::size_t weekday_of(Day day);
std::optional<std::size_t> parse_weekday(std::string_view code);
/// How many days, 0 to 6, lead from one weekday to the other.
std::size_t days_between_weekdays(std::size_t from, std::size_t to);

/// `None` stands for any rule that cannot be followed: its series is its start alone, never a guessed date.
enum class Frequency { None, Daily, Weekly, Monthly, Yearly };

/// An item of BYDAY, such as "-1SU": the last Sunday. An ordinal of 0 stands for every such weekday.
struct RuleWeekday {
  int ordinal = 0;
  std::size_t weekday = 0;

  bool operator==(const RuleWeekday&) const = default;
};

struct Rule {
  Frequency frequency = Frequency::None;
  std::int64_t interval = 1;
  /// At most 1,000.
  std::optional<std::int64_t> count;
  /// The last instant at which an occurrence may start.
  std::optional<Seconds> until;
  std::vector<int> by_month;
  std::vector<int> by_week_number;
  std::vector<int> by_year_day;
  std::vector<int> by_month_day;
  std::vector<RuleWeekday> by_day;
  std::vector<int> by_set_position;
  /// Without them, the start's time of day.
  std::vector<int> by_hour;
  std::vector<int> by_minute;
  std::vector<int> by_second;
  std::size_t week_start = 0;

  /// The weekdays of BYDAY, ordinals or not.
  [[nodiscard]] Weekdays weekdays() const;
  [[nodiscard]] bool has_day_parts() const {
    return !by_week_number.empty() || !by_year_day.empty() || !by_month_day.empty() || !by_day.empty();
  }
};

/// Views into the value, by key. Of a repeated key, the last value stays.
using RuleParts = std::map<std::string_view, std::string_view, std::less<>>;

RuleParts rrule_parts(std::string_view value);

/// A rule of `start`'s series. An UNTIL without a zone is a time of the start's zone, and an UNTIL that is a date
/// lasts to the end of that day. A rule with any part that is unknown, unreadable, not allowed with its frequency by
/// RFC 5545 or finer than a day, or that names more than 1,440 times of a day, has no frequency.
Rule parse_rule(std::string_view value, const IcalDateTime& start);

}  // namespace velmor::dav
