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

  /// The days of the periods before `period`, or at least `enough` once there are that many. Asked for later and later
  /// periods, it counts on from where it stopped.
  [[nodiscard]] std::int64_t days_before(std::int64_t period, std::int64_t enough) {
    if (period == 0) return 0;
    if (!by_month_ || start_.day() <= kDaysInShortestMonth) {
      return std::ssize(days_of(0)) + (period - 1) * std::ssize(offsets_);
    }
    if (period < counted_periods_) counted_periods_ = counted_days_ = 0;
    for (; counted_periods_ < period && counted_days_ < enough; ++counted_periods_) {
      counted_days_ += std::ssize(days_of(counted_periods_));
    }
    return counted_days_;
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
  /// Where `days_before` stopped, for the months that lack some days.
  std::int64_t counted_periods_ = 0;
  std::int64_t counted_days_ = 0;
};

WallClock at_time_of(Day day, WallClock time) {
  return WallClock(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second());
}

/// The occurrences in the periods before `period`, or `count` once there are that many. A day on which the clocks skip
/// the time of the start has none. Only the changes of the clocks are visited, and none after the series has ended: the
/// work does not grow with the age of a series that is over.
std::int64_t occurrences_before(std::int64_t period, DayPattern& pattern, const IcalDateTime& start,
                                std::int64_t count) {
  std::int64_t skipped = 0;
  Zone::civil_transition change;
  Seconds after = start.zone.lookup(start.wall).pre;
  while (start.zone.next_transition(after, &change)) {
    const std::int64_t changed_in = pattern.period_of(Day(change.from));
    if (changed_in >= period) break;
    // Days of that very period may be among those skipped: this is then too few, never too many.
    if (pattern.days_before(changed_in, count + skipped) - skipped >= count) return count;
    WallClock wall = at_time_of(Day(change.from), start.wall);
    if (wall < change.from) wall = at_time_of(Day(change.from) + 1, start.wall);
    if (wall < change.to && pattern.holds(Day(wall))) ++skipped;
    after = std::max(start.zone.lookup(change.to).trans, after + std::chrono::seconds(1));
  }
  return std::min(pattern.days_before(period, count + skipped) - skipped, count);
}

}  // namespace

std::vector<Seconds> rule_instants(const Rule& rule, const IcalDateTime& start, Seconds from, Seconds to) {
  if (rule.until) to = std::min(to, *rule.until);
  if (rule.frequency == Frequency::None) to = std::min(to, start.zone.lookup(start.wall).pre);
  if (to < from) return {};

  DayPattern pattern(rule, Day(start.wall));
  // A day more on either side, since the clocks may go back across midnight.
  const std::int64_t first = pattern.period_of(Day(wall_clock_at(from, start.zone)) - 1);
  const std::int64_t last = pattern.period_of(Day(wall_clock_at(to, start.zone)) + 1);
  std::int64_t counted = rule.count ? occurrences_before(first, pattern, start, *rule.count) : 0;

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
