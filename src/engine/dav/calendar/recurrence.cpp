#include "engine/dav/calendar/recurrence.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace velmor::dav {
namespace {

constexpr std::size_t kMaxInstants = 10'000;
constexpr std::int64_t kDaysInWeek = 7;
constexpr std::int64_t kMonthsInYear = 12;
constexpr int kDaysInShortestMonth = 28;

/// The days of a rule, cut into periods: period 0 begins with the day, week or month of the start, and each lasts one
/// interval. Any period is reached by arithmetic, without going through the earlier ones.
class DayPattern {
 public:
  DayPattern(const Rule& rule, Day start) : start_(start), origin_(start), length_(rule.interval) {
    switch (rule.frequency) {
      case Frequency::Yearly: length_ *= kMonthsInYear; [[fallthrough]];
      case Frequency::Monthly: by_month_ = true; break;
      case Frequency::Weekly: use_weekdays(rule); break;
      case Frequency::Daily:
      case Frequency::None: break;
    }
  }

  /// A day before the start counts as in period 0.
  [[nodiscard]] std::int64_t period_of(Day day) const {
    const std::int64_t elapsed = by_month_ ? cctz::civil_month(day) - cctz::civil_month(origin_) : day - origin_;
    return std::max<std::int64_t>(elapsed, 0) / length_;
  }

  [[nodiscard]] std::vector<Day> days_of(std::int64_t period) const {
    std::vector<Day> days;
    if (by_month_) {
      const Day day(start_.year(), start_.month() + period * length_, start_.day());
      if (day.day() == start_.day()) days.push_back(day);  // Not every month has a 31st.
      return days;
    }
    for (const std::int64_t offset : offsets_) {
      const Day day = origin_ + period * length_ + offset;
      if (day >= start_) days.push_back(day);
    }
    return days;
  }

  [[nodiscard]] bool holds(Day day) const { return std::ranges::count(days_of(period_of(day)), day) != 0; }

  [[nodiscard]] std::int64_t days_before(std::int64_t period) const {
    if (period == 0) return 0;
    if (!by_month_ || start_.day() <= kDaysInShortestMonth) {
      return std::ssize(days_of(0)) + (period - 1) * std::ssize(offsets_);
    }
    std::int64_t days = 0;
    for (std::int64_t earlier = 0; earlier < period; ++earlier) days += std::ssize(days_of(earlier));
    return days;
  }

 private:
  void use_weekdays(const Rule& rule) {
    length_ *= kDaysInWeek;
    if (rule.by_day.none()) return;
    origin_ -= static_cast<std::int64_t>(days_between_weekdays(rule.week_start, weekday_of(start_)));
    offsets_.clear();
    for (std::int64_t offset = 0; offset < kDaysInWeek; ++offset) {
      if (rule.by_day.test(weekday_of(origin_ + offset))) offsets_.push_back(offset);
    }
  }

  Day start_;
  Day origin_;
  /// Of a period, in months or in days.
  std::int64_t length_;
  bool by_month_ = false;
  std::vector<std::int64_t> offsets_{0};
};

WallClock at_time_of(Day day, WallClock time) {
  return WallClock(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second());
}

/// How many days of the pattern before `period` the clocks left without an occurrence. Only their changes are visited.
std::int64_t skipped_days_before(std::int64_t period, const DayPattern& pattern, const IcalDateTime& start) {
  std::int64_t skipped = 0;
  Zone::civil_transition change;
  Seconds after = start.zone.lookup(start.wall).pre;
  while (start.zone.next_transition(after, &change) && pattern.period_of(Day(change.from)) < period) {
    WallClock wall = at_time_of(Day(change.from), start.wall);
    if (wall < change.from) wall = at_time_of(Day(change.from) + 1, start.wall);
    if (wall < change.to && pattern.holds(Day(wall))) ++skipped;
    after = std::max(start.zone.lookup(change.to).trans, after + std::chrono::seconds(1));
  }
  return skipped;
}

}  // namespace

std::vector<Seconds> rule_instants(const Rule& rule, const IcalDateTime& start, Seconds from, Seconds to) {
  if (rule.until) to = std::min(to, *rule.until);
  if (rule.frequency == Frequency::None) to = std::min(to, start.zone.lookup(start.wall).pre);
  if (to < from) return {};

  const DayPattern pattern(rule, Day(start.wall));
  // A day more on either side, since the clocks may go back across midnight.
  const std::int64_t first = pattern.period_of(Day(wall_clock_at(from, start.zone)) - 1);
  const std::int64_t last = pattern.period_of(Day(wall_clock_at(to, start.zone)) + 1);
  std::int64_t counted = rule.count ? pattern.days_before(first) - skipped_days_before(first, pattern, start) : 0;

  std::vector<Seconds> instants;
  for (std::int64_t period = first; period <= last; ++period) {
    for (const Day day : pattern.days_of(period)) {
      const auto instant = ical_to_instant(at_time_of(day, start.wall), start.zone);
      if (!instant) continue;
      if (*instant > to || instants.size() == kMaxInstants || (rule.count && counted >= *rule.count)) return instants;
      ++counted;
      if (*instant >= from) instants.push_back(*instant);
    }
  }
  return instants;
}

}  // namespace velmor::dav
