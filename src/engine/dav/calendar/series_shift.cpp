/*
 * Turns the move of one occurrence into a difference of months, days and seconds, and rewrites
 * iCalendar lines by it. The constructor works out that difference and the new start once; the
 * other methods just read them. The rewriting methods do not test the rule themselves, so
 * can_move() has to be asked before their text is used. Times are first read in the old start's
 * zone, then shifted, then written out, while the rule's weekdays rotate by the distance between
 * the old and the new start.
 */
#include "engine/dav/calendar/series_shift.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/text.hpp"

namespace velmor::dav {
namespace {

constexpr int kMaxPeriodsToFindDay = 48;  // Long enough to meet a 29 February month by month.

// Between 0 and 86,399, so a difference of two may be negative: from 23:00 to 01:00 the next day
// is 1 day and -79,200 seconds, which add up to two hours.
std::int64_t time_of_day(WallClock wall) { return wall - WallClock(Day(wall)); }

std::string rewrite_pieces(std::string_view text, std::string_view separator, const auto& rewrite) {
  std::vector<std::string> pieces;
  for (const std::string_view piece : split(text, separator)) pieces.push_back(rewrite(piece));
  return join(pieces, separator);
}

/// An item of BYDAY keeps its ordinal, as in "2TU".
std::string rotate_weekday(std::string_view item, std::size_t rotation) {
  // The code is the last two characters. A shorter item leaves the ordinal empty, is no weekday
  // and comes back unchanged.
  const std::string_view ordinal = item.substr(0, item.size() - std::min<std::size_t>(item.size(), 2));
  const auto weekday = parse_weekday(item.substr(ordinal.size()));
  if (!weekday) return std::string(item);
  return fmt::format("{}{}", ordinal, kWeekdayCodes[(*weekday + rotation) % kWeekdayCodes.size()]);
}

std::string head_in_form(const ContentLine& line, const TimeForm& form) {
  std::string head = std::string(line.name()) + form.parameters;
  for (const std::string_view parameter : line.parameters()) {
    // The form brings its own parameters for the kind and zone, so the old ones must go or the
    // line would state both.
    if (starts_with_ignoring_case(parameter, "VALUE=") || starts_with_ignoring_case(parameter, "TZID=")) continue;
    head.append(";").append(parameter);
  }
  return head;
}

}  // namespace

// start_ is declared after the other members, so shift() already finds the days and seconds set,
// and months_ at 0, when it runs here.
SeriesShift::SeriesShift(const ParsedEvent& series, WallClock from, WallClock to, TimeForm form, ObjectZones zones)
    : old_start_(series.start),
      rule_(series.rule.value_or(Rule{})),
      rule_present_(series.rule.has_value()),
      more_rules_(!series.further_rules.empty()),
      form_(std::move(form)),
      zones_(std::move(zones)),
      days_(Day(to) - Day(from)),
      seconds_(time_of_day(to) - time_of_day(from)),
      start_(shift(old_start_.wall)) {
  if (rule_.frequency != Frequency::Monthly && rule_.frequency != Frequency::Yearly) return;

  // These rules repeat a date, and months differ in length: from 28 February to 1 March is not always one day.
  months_ = cctz::civil_month(to) - cctz::civil_month(from);
  // Now a difference of day numbers, to be used together with months_: 28 February to 1 March is 1
  // month and -27 days, which takes 28 January to 1 February.
  days_ = to.day() - from.day();
  start_ = shift(old_start_.wall);

  // The first month may lack the new day: the series then begins with the next one that has it.
  const WallClock old = old_start_.wall;
  // Counted in months, so that the search lands on months the rule visits: a yearly rule of
  // interval 2 steps by 24.
  const std::int64_t period = rule_.interval * (rule_.frequency == Frequency::Yearly ? 12 : 1);
  // A carried date shows as another day number. With one day added, a start on 30 April becomes 1
  // May instead of 31; the first step then tries May and finds the 31st. If no step finds the day,
  // the carried date stays.
  for (int skipped = 1; start_.day() != old.day() + days_ && skipped <= kMaxPeriodsToFindDay; ++skipped) {
    const Day day(old.year(), old.month() + months_ + skipped * period, old.day() + days_);
    if (day.day() == old.day() + days_) start_ = WallClock(day) + time_of_day(start_);
  }
}

bool SeriesShift::can_move() const {
  if (!rule_present_) return true;
  if (rule_.frequency == Frequency::None || more_rules_) return false;
  const bool moves_time = seconds_ != 0 || changes_form();
  // Explicit hours, minutes or seconds would go on producing the old times, since
  // shift_rule_part() leaves those parts alone.
  if (moves_time && !(rule_.by_hour.empty() && rule_.by_minute.empty() && rule_.by_second.empty())) return false;
  if (days_ == 0 && months_ == 0) return true;

  const bool by_date = rule_.frequency == Frequency::Monthly || rule_.frequency == Frequency::Yearly;
  // A monthly series that starts on the 12th may say BYMONTHDAY=12 or nothing. With 12,20 the
  // second date would stay behind, and -1 is not compared with the last day of the month.
  const auto restates = [](const std::vector<int>& numbers, int value) {
    return numbers.empty() || (numbers.size() == 1 && numbers.front() == value);
  };
  const bool has_ordinals = std::ranges::any_of(rule_.by_day, [](const RuleWeekday& day) { return day.ordinal != 0; });
  // Plain weekdays can rotate under a daily or weekly rule. Under a monthly or yearly one they
  // select dates by themselves, and an ordinal or a position does not follow a move by days.
  return rule_.by_set_position.empty() && rule_.by_week_number.empty() && rule_.by_year_day.empty() && !has_ordinals &&
         (!by_date || rule_.by_day.empty()) &&
         (by_date ? restates(rule_.by_month_day, old_start_.wall.day()) : rule_.by_month_day.empty()) &&
         (rule_.frequency == Frequency::Yearly ? restates(rule_.by_month, old_start_.wall.month())
                                               : rule_.by_month.empty());
}

std::string SeriesShift::shift_dates(const ContentLine& line) const {
  // A period cannot be made of dates.
  const bool takes_form = changes_form() && line.parameter("VALUE") != "PERIOD";
  const auto shift_time = [&](std::string_view value) {
    const auto time = parse_ical_datetime(line, value, zones_);
    // Whatever is no date or time stays as written, such as the duration that may end a period.
    if (!time) return std::string(value);
    return takes_form ? shift_value(*time, form_.kind, form_.zone) : shift_value(*time, time->kind, time->zone);
  };
  const auto shift_item = [&](std::string_view item) { return rewrite_pieces(item, "/", shift_time); };
  const std::string head = takes_form ? head_in_form(line, form_) : std::string(line.head());
  return head + ':' + rewrite_pieces(line.value(), ",", shift_item);
}

std::string SeriesShift::shift_rule(const ContentLine& line) const {
  std::string value = rewrite_pieces(line.value(), ";", [&](std::string_view part) { return shift_rule_part(part); });
  // RFC 5545 takes Monday when WKST is absent. The default has to be written out to be rotated:
  // with a rotation of 1 the line gains WKST=TU.
  if (regroups_weeks() && !rrule_parts(line.value()).contains("WKST")) value += ';' + shift_rule_part("WKST=MO");
  return fmt::format("{}:{}", line.head(), value);
}

WallClock SeriesShift::shift(WallClock wall) const {
  // The constructor carries a day that the month lacks into the next one, so 31 January plus one
  // month is 3 March in a common year.
  return WallClock(wall.year(), wall.month() + months_, wall.day() + days_) + time_of_day(wall) + seconds_;
}

WallClock SeriesShift::in_series_zone(const IcalDateTime& time) const {
  // The difference is one of the series' own wall clock, so a time written in UTC must be
  // converted before it is shifted. A date has no zone to convert from.
  return time.all_day() ? time.wall : change_zone(time.wall, time.zone, old_start_.zone);
}

std::string SeriesShift::shift_value(const IcalDateTime& time, TimeKind kind, const Zone& zone) const {
  // Takes back the seconds that shift() added. Otherwise a move from 10:00 to 09:00 would turn 12
  // May into 11 May at 23:00, a day early.
  const WallClock shifted = shift(in_series_zone(time));
  // A date moves by the days alone.
  if (kind == TimeKind::Date) return format_ical_datetime(shifted - seconds_, kind);
  // The shifted time is in the form's zone. An all-day form has none to offer, so the system's
  // zone stands in.
  return format_ical_datetime(change_zone(shifted, form_.kind == TimeKind::Date ? zones_.system() : form_.zone, zone),
                              kind);
}

std::string SeriesShift::shift_until(std::string_view value) const {
  // An UNTIL without a zone is read in the start's zone, as parse_rule() does.
  const auto until = parse_ical_datetime({}, value, ObjectZones(old_start_.zone));
  if (!until) return std::string(value);
  if (!changes_form()) return shift_value(*until, until->kind, until->zone);
  // RFC 5545 wants it written like the start. The time of day takes part: it may have left out the last day.
  return format_ical_datetime(shift(in_series_zone(*until)), form_.kind);
}

std::string SeriesShift::shift_rule_part(std::string_view part) const {
  // Without an equals sign, npos + 1 wraps to 0: the key is empty and the part comes back as it
  // was.
  const std::string_view key = part.substr(0, part.find('=') + 1);
  const std::string_view value = part.substr(key.size());
  const auto with_value = [&](const auto& shifted) { return fmt::format("{}{}", key, shifted); };
  const auto rotate = [&](std::string_view item) { return rotate_weekday(item, weekday_rotation()); };

  if (key == "UNTIL=") return with_value(shift_until(value));
  if (key == "BYDAY=" || (key == "WKST=" && regroups_weeks())) return with_value(rewrite_pieces(value, ",", rotate));
  // The program ignores these two, but other programs obey them: when they restate the start, they follow it.
  if (key == "BYMONTHDAY=" && parse_integer<int>(value) == old_start_.wall.day()) return with_value(start_.day());
  if (key == "BYMONTH=" && parse_integer<int>(value) == old_start_.wall.month()) return with_value(start_.month());
  return std::string(part);
}

std::size_t SeriesShift::weekday_rotation() const {
  // Taken from the two starts, because days_ is no distance in days for monthly and yearly rules.
  // One day back is a rotation of 6.
  return days_between_weekdays(weekday_of(Day(old_start_.wall)), weekday_of(Day(start_)));
}

/// Whether some of the rule's weekdays would cross into the next week without the others. With weeks left out between
/// occurrences, the start of the week must then move too.
bool SeriesShift::regroups_weeks() const {
  // With an interval of 1 no week is left out, so it does not matter how the days are grouped.
  if (rule_.frequency != Frequency::Weekly || rule_.interval == 1) return false;
  const auto crosses = [&](std::size_t weekday) {
    return days_between_weekdays(rule_.week_start, weekday) + weekday_rotation() >= kWeekdayCodes.size();
  };
  const bool start_crosses = crosses(weekday_of(Day(old_start_.wall)));
  for (std::size_t weekday = 0; weekday < kWeekdayCodes.size(); ++weekday) {
    // Days that all cross together stay in one week. With weeks from Monday and a rotation of 1,
    // Monday gives 0 + 1 and stays, but Sunday gives 6 + 1 = 7 and crosses, so the two would part.
    if (rule_.weekdays().test(weekday) && crosses(weekday) != start_crosses) return true;
  }
  return false;
}

}  // namespace velmor::dav
