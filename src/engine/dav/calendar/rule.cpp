/*
 * Turns the text of a recurrence rule into a checked Rule, or a default one when it cannot be
 * followed. The text is split at semicolons and each part is read into the same Rule, so parts may
 * come in any order. Checks that involve several parts wait until the whole text is read. The
 * start is needed along the way, since its zone places UNTIL and an all-day start rules out times
 * of day. One bad part drops the whole rule, never just that part.
 */
#include "engine/dav/calendar/rule.hpp"

#include <algorithm>
#include <concepts>

#include "base/text.hpp"
#include "engine/dav/calendar/ical_time.hpp"

namespace velmor::dav {
namespace {

// A larger COUNT is lowered to this, not refused: COUNT=5000 becomes 1000.
constexpr std::uint64_t kMaxCount = 1000;
constexpr int kMaxMonth = 12;
constexpr int kMaxWeek = 53;
constexpr int kMaxYearDay = 366;
constexpr int kMaxMonthDay = 31;
constexpr int kMaxWeekdayOrdinal = 53;
/// One a minute. Rules that name more times of a day are made to run away, not to plan meetings.
constexpr std::size_t kMaxTimesOfDay = 24 * 60;

// None doubles as the failure value, so a frequency not listed here, such as HOURLY, makes the
// rule unreadable.
Frequency parse_frequency(std::string_view value) {
  if (value == "DAILY") return Frequency::Daily;
  if (value == "WEEKLY") return Frequency::Weekly;
  if (value == "MONTHLY") return Frequency::Monthly;
  return value == "YEARLY" ? Frequency::Yearly : Frequency::None;
}

template <std::unsigned_integral T>
std::optional<T> parse_number(std::string_view value) {
  if (value.starts_with('+')) value.remove_prefix(1);
  return parse_integer<T>(value);
}

/// Such as "-1": a number from 1 to `limit` with its sign, or none.
std::optional<int> parse_signed(std::string_view value, int limit) {
  const bool negative = value.starts_with('-');
  if (negative || value.starts_with('+')) value.remove_prefix(1);
  const auto number = parse_integer<std::uint32_t>(value);
  // Zero is refused because positions count from 1 or from -1. The limit also keeps the casts to
  // int below in range.
  if (!number || *number == 0 || *number > static_cast<std::uint32_t>(limit)) return std::nullopt;
  return negative ? -static_cast<int>(*number) : static_cast<int>(*number);
}

/// Reads a list of numbers; false when one cannot be read.
bool parse_numbers(std::string_view value, int limit, bool allow_negative, std::vector<int>& numbers) {
  // Numbers read before a bad item stay in the list, so a caller must discard the rule on false,
  // as parse_rule does.
  for (const std::string_view item : split(value, ",")) {
    const auto number = parse_signed(item, limit);
    if (!number || (*number < 0 && !allow_negative)) return false;
    numbers.push_back(*number);
  }
  return true;
}

bool parse_weekdays(std::string_view value, std::vector<RuleWeekday>& weekdays) {
  for (const std::string_view item : split(value, ",")) {
    if (item.size() < 2) return false;
    // The last two characters are the weekday and what precedes them is the ordinal: "-1FR" gives
    // -1 and Friday, while "MO" gives 0, for every Monday. A written 0 is refused, so 0 always
    // means that no ordinal was given.
    const auto weekday = parse_weekday(item.substr(item.size() - 2));
    const std::string_view ordinal = item.substr(0, item.size() - 2);
    const auto number = ordinal.empty() ? std::optional(0) : parse_signed(ordinal, kMaxWeekdayOrdinal);
    if (!weekday || !number) return false;
    weekdays.push_back({*number, *weekday});
  }
  return true;
}

/// BYHOUR, BYMINUTE or BYSECOND, which count from 0.
bool parse_time_part(std::string_view value, int limit, std::vector<int>& numbers) {
  for (const std::string_view item : split(value, ",")) {
    const auto number = parse_integer<std::uint32_t>(item);
    if (!number || *number > static_cast<std::uint32_t>(limit)) return false;
    numbers.push_back(static_cast<int>(*number));
  }
  return true;
}

/// The end of a DATE, or a time without a zone in the start's.
std::optional<Seconds> parse_until(std::string_view value, const IcalDateTime& start) {
  const auto until = parse_ical_datetime({}, value, ObjectZones(start.zone));
  if (!until) return std::nullopt;
  // The next midnight is converted before the second is taken off, so the whole day counts even
  // when the clocks change in it. UNTIL=20240310 ends at 23:59:59 on 10 March in the start's zone.
  if (until->all_day()) return ical_to_instant(WallClock(Day(until->wall) + 1), start.zone) - std::chrono::seconds(1);
  return until->instant();
}

/// Reads one part into the rule; false when it cannot be followed.
bool read_part(std::string_view key, std::string_view value, const IcalDateTime& start, Rule& rule) {
  if (key == "FREQ") return (rule.frequency = parse_frequency(value)) != Frequency::None;
  if (key == "INTERVAL") {
    const auto interval = parse_number<std::uint32_t>(value);
    // Never below 1, even for INTERVAL=0, because Periods divides by the interval.
    rule.interval = std::max<std::int64_t>(interval.value_or(0), 1);
    return interval.has_value();
  }
  if (key == "COUNT") {
    const auto count = parse_number<std::uint64_t>(value);
    if (count) rule.count = std::min(*count, kMaxCount);
    return count.has_value();
  }
  if (key == "UNTIL") return (rule.until = parse_until(value, start)).has_value();
  if (key == "WKST") {
    const auto weekday = parse_weekday(value);
    rule.week_start = weekday.value_or(0);
    return weekday.has_value();
  }
  if (key == "BYMONTH") return parse_numbers(value, kMaxMonth, false, rule.by_month);
  if (key == "BYWEEKNO") return parse_numbers(value, kMaxWeek, true, rule.by_week_number);
  if (key == "BYYEARDAY") return parse_numbers(value, kMaxYearDay, true, rule.by_year_day);
  if (key == "BYMONTHDAY") return parse_numbers(value, kMaxMonthDay, true, rule.by_month_day);
  if (key == "BYSETPOS") return parse_numbers(value, kMaxYearDay, true, rule.by_set_position);
  if (key == "BYDAY") return parse_weekdays(value, rule.by_day);
  if (key == "BYHOUR") return parse_time_part(value, 23, rule.by_hour);
  if (key == "BYMINUTE") return parse_time_part(value, 59, rule.by_minute);
  if (key == "BYSECOND") return parse_time_part(value, 59, rule.by_second);
  return false;
}

// An empty list counts as one, as the start's own value then stands in. Nine hours with two
// minutes make 18 times; 24 hours with 60 minutes and two seconds make 2,880, past the bound.
std::size_t times_of_day(const Rule& rule) {
  const auto or_one = [](const std::vector<int>& numbers) { return std::max<std::size_t>(numbers.size(), 1); };
  return or_one(rule.by_hour) * or_one(rule.by_minute) * or_one(rule.by_second);
}

/// The combinations that RFC 5545 leaves without a meaning, and those past the bounds.
bool is_meaningful(const Rule& rule, const IcalDateTime& start) {
  if (times_of_day(rule) > kMaxTimesOfDay) return false;
  // A day has no time.
  if (start.all_day() && !(rule.by_hour.empty() && rule.by_minute.empty() && rule.by_second.empty())) return false;
  const bool has_ordinals = std::ranges::any_of(rule.by_day, [](const RuleWeekday& day) { return day.ordinal != 0; });
  switch (rule.frequency) {
    case Frequency::Daily:
    case Frequency::Weekly:
      // Only monthly and yearly rules have a span in which an ordinal such as 2MO can be counted.
      if (has_ordinals || !rule.by_year_day.empty()) return false;
      return rule.frequency == Frequency::Daily || rule.by_month_day.empty();
    case Frequency::Monthly: return rule.by_year_day.empty();
    case Frequency::Yearly: return !has_ordinals || rule.by_week_number.empty();
    case Frequency::None: return false;
  }
  return false;
}

}  // namespace

Weekdays Rule::weekdays() const {
  Weekdays days;
  // Ordinals are dropped, so 1MO and -1MO set the same bit.
  for (const RuleWeekday& day : by_day) days.set(day.weekday);
  return days;
}

// cctz counts weekdays from Monday as 0. The result is compared with indexes from parse_weekday,
// so kWeekdayCodes must keep that order.
std::size_t weekday_of(Day day) { return static_cast<std::size_t>(cctz::get_weekday(day)); }

std::optional<std::size_t> parse_weekday(std::string_view code) {
  const auto found = std::ranges::find(kWeekdayCodes, code);
  if (found == kWeekdayCodes.end()) return std::nullopt;
  return static_cast<std::size_t>(found - kWeekdayCodes.begin());
}

std::size_t days_between_weekdays(std::size_t from, std::size_t to) {
  // Days forward from one weekday to the next such weekday, 0 when they are equal. The size is
  // added before subtracting because the values are unsigned: from 5 to 1 is (1 + 7 - 5) % 7 = 3.
  return (to + kWeekdayCodes.size() - from) % kWeekdayCodes.size();
}

RuleParts rrule_parts(std::string_view value) {
  RuleParts parts;
  for (const std::string_view part : split(value, ";")) {
    const std::size_t equals = part.find('=');
    // Unlike parse_rule, this passes over a part without an equals sign, and a repeated key keeps
    // its last value.
    if (equals != std::string_view::npos) parts[part.substr(0, equals)] = part.substr(equals + 1);
  }
  return parts;
}

Rule parse_rule(std::string_view value, const IcalDateTime& start) {
  Rule rule;
  bool readable = true;
  for (const std::string_view part : split(value, ";")) {
    const std::size_t equals = part.find('=');
    // Lets a stray or trailing semicolon pass without making the rule unreadable.
    if (part.empty()) continue;
    // Once a part fails, the short circuit leaves the later ones unread.
    readable = readable && equals != std::string_view::npos &&
               read_part(part.substr(0, equals), part.substr(equals + 1), start, rule);
  }
  return readable && is_meaningful(rule, start) ? rule : Rule{};
}

}  // namespace velmor::dav
