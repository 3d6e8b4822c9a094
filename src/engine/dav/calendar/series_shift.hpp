#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/dav/calendar/event.hpp"
#include "engine/dav/calendar/event_write.hpp"

namespace velmor::dav {

/// Moves a whole series as the user moved one of its occurrences. Whatever names an occurrence moves along by the same
/// wall-clock difference, so that none is lost, no cancelled one returns and no override comes loose.
class SeriesShift {
 public:
  /// The occurrence that began at `from`, in the zone of the series, now begins at `to`, in the zone of `form`.
  SeriesShift(const ParsedEvent& series, WallClock from, WallClock to, TimeForm form, ObjectZones zones);

  /// Whether the rule can say the move. Times of day move with any rule that the program follows; days move only with
  /// a rule that names no day or restates the start's, so that each occurrence moves by the same days.
  [[nodiscard]] bool can_move() const;

  /// The new start of the series, in the zone of the form.
  [[nodiscard]] WallClock start() const { return start_; }

  /// An EXDATE, RDATE or RECURRENCE-ID line. It keeps its own zone, unless the series becomes or ceases to be all-day.
  [[nodiscard]] std::string shift_dates(const ContentLine& line) const;
  /// The RRULE line: its end, and the parts that name the days.
  [[nodiscard]] std::string shift_rule(const ContentLine& line) const;

 private:
  [[nodiscard]] bool changes_form() const { return old_start_.all_day() != (form_.kind == TimeKind::Date); }
  [[nodiscard]] WallClock shift(WallClock wall) const;
  [[nodiscard]] WallClock in_series_zone(const IcalDateTime& time) const;
  [[nodiscard]] std::string shift_value(const IcalDateTime& time, TimeKind kind, const Zone& zone) const;
  [[nodiscard]] std::string shift_until(std::string_view value) const;
  [[nodiscard]] std::string shift_rule_part(std::string_view part) const;
  [[nodiscard]] std::size_t weekday_rotation() const;
  [[nodiscard]] bool regroups_weeks() const;

  IcalDateTime old_start_;
  Rule rule_;
  bool rule_present_ = false;
  /// Of the RRULE lines after the first, which a move would leave where they were.
  bool more_rules_ = false;
  TimeForm form_;
  ObjectZones zones_;
  std::int64_t months_ = 0;
  std::int64_t days_ = 0;
  std::int64_t seconds_ = 0;
  WallClock start_;
};

}  // namespace velmor::dav
