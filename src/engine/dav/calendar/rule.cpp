#include "engine/dav/calendar/rule.hpp"

#include <algorithm>
#include <concepts>

#include "base/text.hpp"
#include "engine/dav/calendar/ical_time.hpp"

namespace velmor::dav {
namespace {

constexpr std::uint64_t kMaxCount = 1000;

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

Weekdays parse_byday(std::string_view value) {
  Weekdays days;
  for (const std::string_view code : split(value, ",")) {
    if (const auto weekday = parse_weekday(code)) days.set(*weekday);
  }
  return days;
}

}  // namespace

std::size_t weekday_of(Day day) { return static_cast<std::size_t>(cctz::get_weekday(day)); }

std::optional<std::size_t> parse_weekday(std::string_view code) {
  const auto found = std::ranges::find(kWeekdayCodes, code);
  if (found == kWeekdayCodes.end()) return std::nullopt;
  return static_cast<std::size_t>(found - kWeekdayCodes.begin());
}

std::size_t days_between_weekdays(std::size_t from, std::size_t to) {
  return (to + kWeekdayCodes.size() - from) % kWeekdayCodes.size();
}

RuleParts rrule_parts(std::string_view value) {
  RuleParts parts;
  for (const std::string_view part : split(value, ";")) {
    const std::size_t equals = part.find('=');
    if (equals != std::string_view::npos) parts[part.substr(0, equals)] = part.substr(equals + 1);
  }
  return parts;
}

Rule parse_rule(std::string_view value, const Zone& system_zone) {
  RuleParts parts = rrule_parts(value);
  Rule rule;
  rule.frequency = parse_frequency(parts["FREQ"]);
  rule.interval = std::max(parse_number<std::uint32_t>(parts["INTERVAL"]).value_or(1), 1U);
  if (const auto count = parse_number<std::uint64_t>(parts["COUNT"])) rule.count = std::min(*count, kMaxCount);
  rule.until = parse_ical_instant({}, parts["UNTIL"], system_zone);
  rule.by_day = parse_byday(parts["BYDAY"]);
  rule.week_start = parse_weekday(parts["WKST"]).value_or(0);
  return rule;
}

}  // namespace velmor::dav
