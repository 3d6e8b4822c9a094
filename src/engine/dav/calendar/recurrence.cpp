#include "engine/dav/calendar/recurrence.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>

namespace velmor::dav {
namespace {

/// However sparse a rule, no expansion looks at more periods than this.
constexpr std::int64_t kMaxPeriods = 1'000'000;
constexpr std::int64_t kDaysInWeek = 7;
constexpr std::int64_t kMonthsInYear = 12;
/// 4 January is always in the first week of its year, whichever weekday begins the weeks.
constexpr int kDayInFirstWeek = 4;

bool contains(const std::vector<int>& numbers, int number) {
  return std::ranges::find(numbers, number) != numbers.end();
}

/// Whether a position from 1 to `size` is in a list of positions that may count from the end, as -1 for the last.
bool has_position(const std::vector<int>& positions, std::int64_t position, std::int64_t size) {
  return std::ranges::any_of(
      positions, [&](int wanted) { return wanted > 0 ? wanted == position : size + wanted + 1 == position; });
}

std::int64_t days_in_month(Day day) {
  const cctz::civil_month month(day);
  return Day(month + 1) - Day(month);
}

std::int64_t days_in_year(Day day) { return Day(cctz::civil_year(day) + 1) - Day(cctz::civil_year(day)); }

bool is_leap_year(std::int64_t year) { return days_in_year(Day(year, 1, 1)) == 366; }

/// The days of a rule, cut into periods of the rule's frequency and interval: period 0 holds the start. Any period is
/// reached by arithmetic, without going through the earlier ones.
class Periods {
 public:
  Periods(const Rule& rule, const IcalDateTime& start) : rule_(rule), start_(start.wall), first_day_(Day(start.wall)) {
    const WallClock wall = start.wall;
    const auto or_start = [](const std::vector<int>& numbers, int start_number) {
      return numbers.empty() ? std::vector{start_number} : numbers;
    };
    for (const int hour : or_start(rule.by_hour, wall.hour())) {
      for (const int minute : or_start(rule.by_minute, wall.minute())) {
        for (const int second : or_start(rule.by_second, wall.second()))
          times_.push_back((hour * 60 + minute) * 60 + second);
      }
    }
    std::ranges::sort(times_);
    times_.erase(std::unique(times_.begin(), times_.end()), times_.end());
    // Without a part that names days, the start's day stands for them.
    if (!rule.has_day_parts()) {
      switch (rule.frequency) {
        case Frequency::Yearly:
          if (rule_.by_month.empty()) rule_.by_month.push_back(wall.month());
          [[fallthrough]];
        case Frequency::Monthly: rule_.by_month_day.push_back(wall.day()); break;
        case Frequency::Weekly: rule_.by_day.push_back({0, weekday_of(first_day_)}); break;
        case Frequency::Daily:
        case Frequency::None: break;
      }
    }
    if (rule.frequency == Frequency::Weekly) {
      first_day_ -= static_cast<std::int64_t>(days_between_weekdays(rule.week_start, weekday_of(first_day_)));
    }
  }

  /// A day before the start is in period 0.
  [[nodiscard]] std::int64_t period_of(Day day) const {
    std::int64_t elapsed = 0;
    switch (rule_.frequency) {
      case Frequency::Daily: elapsed = day - first_day_; break;
      case Frequency::Weekly: elapsed = (day - first_day_) / kDaysInWeek; break;
      case Frequency::Monthly: elapsed = cctz::civil_month(day) - cctz::civil_month(first_day_); break;
      case Frequency::Yearly: elapsed = day.year() - first_day_.year(); break;
      case Frequency::None: break;
    }
    return std::max<std::int64_t>(elapsed, 0) / rule_.interval;
  }

  [[nodiscard]] Day first_day_of(std::int64_t period) const {
    const std::int64_t steps = period * rule_.interval;
    switch (rule_.frequency) {
      case Frequency::Weekly: return first_day_ + steps * kDaysInWeek;
      case Frequency::Monthly: return Day(cctz::civil_month(first_day_) + steps);
      case Frequency::Yearly: return Day(cctz::civil_year(first_day_) + steps);
      case Frequency::Daily:
      case Frequency::None: break;
    }
    return first_day_ + steps;
  }

  /// Once a period held more times than the bound; the rule is then followed no further.
  [[nodiscard]] bool overflowed() const { return overflowed_; }

  /// The wall-clock times of a period, in order, before they are compared with the start.
  void times_of(std::int64_t period, std::vector<WallClock>& times) const {
    times.clear();
    const Day first = first_day_of(period);
    const auto add_days = [&](Day from, Day to) {
      for (Day day = from; day < to; ++day) add_times(day, times);
    };
    switch (rule_.frequency) {
      case Frequency::Daily: add_days(first, first + 1); break;
      case Frequency::Weekly: add_days(first, first + kDaysInWeek); break;
      case Frequency::Monthly:
        days_.clear();
        add_days_of_month(cctz::civil_month(first), days_);
        add_all_times(days_, times);
        break;
      case Frequency::Yearly: add_days_of_year(first.year(), times); break;
      case Frequency::None: break;
    }
    if (rule_.by_set_position.empty()) return;
    const auto size = std::ssize(times);
    std::int64_t position = 0;
    std::erase_if(times, [&](WallClock) { return !has_position(rule_.by_set_position, ++position, size); });
  }

  /// How many times of a period come after the start. Periods alike in the calendar have as many, and are counted once.
  [[nodiscard]] std::int64_t count_of(std::int64_t period) {
    const Day first = first_day_of(period);
    std::int64_t key = -1;
    if (period > 0 && rule_.frequency == Frequency::Monthly) {
      key = (first.month() * 32 + days_in_month(first)) * 8 + static_cast<std::int64_t>(weekday_of(first));
    } else if (period > 0 && rule_.frequency == Frequency::Yearly) {
      // Weeks reach into the years on either side.
      key = static_cast<std::int64_t>(weekday_of(first)) * 8 + is_leap_year(first.year() - 1) * 4 +
            is_leap_year(first.year()) * 2 + is_leap_year(first.year() + 1);
    } else if (period > 0 && is_uniform()) {
      key = 0;
    }
    if (key >= 0) {
      if (const auto known = counts_.find(key); known != counts_.end()) return known->second;
    }
    times_of(period, scratch_);
    const auto count = std::ranges::count_if(scratch_, [&](WallClock wall) { return wall > start_; });
    if (key >= 0) counts_[key] = count;
    return count;
  }

  /// Whether every period after the first holds as many times, whatever its place in the calendar.
  [[nodiscard]] bool is_uniform() const {
    // Every month has the days from the 1st to the 28th, and from the last to the 28th before it.
    const bool in_every_month = std::ranges::all_of(rule_.by_month_day, [](int day) { return std::abs(day) <= 28; });
    const bool by_date = rule_.by_day.empty() && rule_.by_week_number.empty() && rule_.by_year_day.empty();
    switch (rule_.frequency) {
      case Frequency::Daily: return by_date && rule_.by_month.empty() && rule_.by_month_day.empty();
      case Frequency::Weekly: return rule_.by_month.empty();
      case Frequency::Monthly: return by_date && rule_.by_month.empty() && in_every_month;
      case Frequency::Yearly: return by_date && in_every_month;
      case Frequency::None: break;
    }
    return false;
  }

 private:
  void add_times(Day day, std::vector<WallClock>& times) const {
    if (overflowed_ || !holds(day)) return;
    if (times.size() + times_.size() > kMaxTimesInPeriod) {
      overflowed_ = true;
      times.clear();
      return;
    }
    for (const std::int64_t time : times_) times.push_back(WallClock(day) + time);
  }

  /// Looks only at the days that the rule's widest part allows, not at the whole year.
  void add_days_of_year(std::int64_t year, std::vector<WallClock>& times) const {
    const Day first(year, 1, 1);
    const Day next(year + 1, 1, 1);
    std::vector<Day>& days = days_;
    days.clear();
    if (!rule_.by_year_day.empty()) {
      for (const int number : rule_.by_year_day) days.push_back(number > 0 ? first + (number - 1) : next + number);
    } else if (!rule_.by_week_number.empty()) {
      add_days_of_weeks(year, days);
    } else {
      add_days_of_months(year, days);
    }
    std::erase_if(days, [&](Day day) { return day < first || day >= next; });
    add_all_times(days, times);
  }

  /// The days of a month that its day parts may name, in no order: they are tested afterwards.
  void add_days_of_month(cctz::civil_month month, std::vector<Day>& days) const {
    const Day first(month);
    const std::int64_t length = days_in_month(first);
    if (!rule_.by_month_day.empty()) {
      for (const int number : rule_.by_month_day) {
        const std::int64_t day = number > 0 ? number : length + number + 1;
        if (day >= 1 && day <= length) days.push_back(first + (day - 1));
      }
    } else if (!rule_.by_day.empty()) {
      for (const RuleWeekday& wanted : rule_.by_day) {
        const auto offset = static_cast<std::int64_t>(days_between_weekdays(weekday_of(first), wanted.weekday));
        for (std::int64_t day = offset; day < length; day += kDaysInWeek) days.push_back(first + day);
      }
    } else {
      for (std::int64_t day = 0; day < length; ++day) days.push_back(first + day);
    }
  }

  void add_all_times(std::vector<Day>& days, std::vector<WallClock>& times) const {
    std::ranges::sort(days);
    days.erase(std::unique(days.begin(), days.end()), days.end());
    for (const Day day : days) add_times(day, times);
  }

  /// The weeks of a year may begin in the one before, and end in the one after.
  void add_days_of_weeks(std::int64_t year, std::vector<Day>& days) const {
    for (std::int64_t week_year = year - 1; week_year <= year + 1; ++week_year) {
      const Day week_one = first_week_of(week_year);
      const std::int64_t weeks = (first_week_of(week_year + 1) - week_one) / kDaysInWeek;
      for (const int number : rule_.by_week_number) {
        const std::int64_t week = number > 0 ? number - 1 : weeks + number;
        if (week < 0 || week >= weeks) continue;
        for (std::int64_t day = 0; day < kDaysInWeek; ++day) days.push_back(week_one + week * kDaysInWeek + day);
      }
    }
  }

  void add_days_of_months(std::int64_t year, std::vector<Day>& days) const {
    for (int month = 1; month <= kMonthsInYear; ++month) {
      if (rule_.by_month.empty() || contains(rule_.by_month, month))
        add_days_of_month(cctz::civil_month(year, month), days);
    }
  }

  [[nodiscard]] bool holds(Day day) const {
    if (!rule_.by_month.empty() && !contains(rule_.by_month, day.month())) return false;
    if (!rule_.by_month_day.empty() && !has_position(rule_.by_month_day, day.day(), days_in_month(day))) return false;
    if (!rule_.by_year_day.empty() && !has_position(rule_.by_year_day, cctz::get_yearday(day), days_in_year(day))) {
      return false;
    }
    if (!rule_.by_week_number.empty() && !holds_week(day)) return false;
    if (rule_.by_day.empty()) return true;
    return std::ranges::any_of(rule_.by_day, [&](const RuleWeekday& wanted) { return holds_weekday(day, wanted); });
  }

  [[nodiscard]] bool holds_weekday(Day day, const RuleWeekday& wanted) const {
    if (weekday_of(day) != wanted.weekday) return false;
    if (wanted.ordinal == 0) return true;
    // An ordinal counts within the month, or within the year for a yearly rule that names no month.
    const bool in_year = rule_.frequency == Frequency::Yearly && rule_.by_month.empty();
    const std::int64_t day_number = in_year ? cctz::get_yearday(day) : day.day();
    const std::int64_t length = in_year ? days_in_year(day) : days_in_month(day);
    const std::int64_t from_start = (day_number - 1) / kDaysInWeek + 1;
    const std::int64_t from_end = (length - day_number) / kDaysInWeek + 1;
    return wanted.ordinal > 0 ? wanted.ordinal == from_start : -wanted.ordinal == from_end;
  }

  [[nodiscard]] Day first_week_of(std::int64_t year) const {
    const Day in_first_week(year, 1, kDayInFirstWeek);
    return in_first_week -
           static_cast<std::int64_t>(days_between_weekdays(rule_.week_start, weekday_of(in_first_week)));
  }

  /// Weeks begin on WKST, and the first of a year is the one that holds at least four of its days.
  [[nodiscard]] bool holds_week(Day day) const {
    std::int64_t year = day.year();
    if (day >= first_week_of(year + 1)) {
      ++year;
    } else if (day < first_week_of(year)) {
      --year;
    }
    const Day first = first_week_of(year);
    const std::int64_t weeks = (first_week_of(year + 1) - first) / kDaysInWeek;
    return has_position(rule_.by_week_number, (day - first) / kDaysInWeek + 1, weeks);
  }

  Rule rule_;
  WallClock start_;
  /// Of period 0: the start's day, or the first day of its week, month or year.
  Day first_day_;
  /// Of each day that holds, in seconds after midnight.
  std::vector<std::int64_t> times_;
  std::map<std::int64_t, std::int64_t> counts_;
  std::vector<WallClock> scratch_;
  /// The days that a period may hold, before they are tested.
  mutable std::vector<Day> days_;
  mutable bool overflowed_ = false;
};

/// The occurrences of the periods before `period`, the start included, or `count` once there are that many.
std::int64_t occurrences_before(std::int64_t period, Periods& periods, std::int64_t count) {
  std::int64_t counted = 1;
  if (period > 1 && periods.is_uniform()) {
    const std::int64_t each = periods.count_of(1);
    const std::int64_t later = each == 0 ? 0 : std::min(period - 1, count / each + 1) * each;
    return std::min(counted + periods.count_of(0) + later, count);
  }
  for (std::int64_t each = 0; each < period && counted < count && each < kMaxPeriods && !periods.overflowed(); ++each) {
    counted += periods.count_of(each);
  }
  return std::min(counted, count);
}

/// The occurrences after the start, from `from` to `to`, at most `room` of them. None when a period holds more times
/// than an expansion may: the rule is then not followed at all.
std::vector<Seconds> later_instants(const Rule& rule, const IcalDateTime& start, Seconds from, Seconds to,
                                    std::size_t room) {
  Periods periods(rule, start);
  // A day more on either side, since the clocks may go back across midnight.
  const Day last_day = Day(wall_clock_at(to, start.zone)) + 1;
  const std::int64_t first_period = periods.period_of(Day(wall_clock_at(from, start.zone)) - 1);
  std::int64_t counted = rule.count ? occurrences_before(first_period, periods, *rule.count) : 0;

  std::vector<Seconds> instants;
  std::vector<WallClock> times;
  for (std::int64_t period = first_period;
       !periods.overflowed() && period < first_period + kMaxPeriods && periods.first_day_of(period) <= last_day;
       ++period) {
    periods.times_of(period, times);
    for (const WallClock wall : times) {
      if (wall <= start.wall) continue;
      if (Day(wall) > last_day || instants.size() == room || (rule.count && counted >= *rule.count)) return instants;
      ++counted;
      const Seconds instant = ical_to_instant(wall, start.zone);
      if (instant >= from && instant <= to) instants.push_back(instant);
    }
  }
  if (periods.overflowed()) instants.clear();
  return instants;
}

}  // namespace

std::vector<Seconds> rule_instants(const Rule& rule, const IcalDateTime& start, Seconds from, Seconds to) {
  std::vector<Seconds> instants;
  const Seconds first = start.instant();
  if (first >= from && first <= to) instants.push_back(first);
  if (rule.frequency == Frequency::None || (rule.count && *rule.count <= 1)) return instants;
  if (rule.until) to = std::min(to, *rule.until);
  if (to < from) return instants;

  std::ranges::copy(later_instants(rule, start, from, to, kMaxInstants - instants.size()),
                    std::back_inserter(instants));
  std::ranges::sort(instants);
  return instants;
}

}  // namespace velmor::dav
