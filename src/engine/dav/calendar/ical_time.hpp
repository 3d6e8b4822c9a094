#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dav/calendar/object_zones.hpp"
#include "engine/dav/calendar/zones.hpp"
#include "engine/dav/content/content_line.hpp"

/// iCalendar's DATE, DATE-TIME and DURATION values.
namespace velmor::dav {

enum class TimeKind {
  /// A whole day, which begins at midnight in the system zone.
  Date,
  Utc,
  /// In the zone of its TZID; in the system zone without one, or with one that names no zone.
  Local,
};

struct IcalDateTime {
  WallClock wall;
  Zone zone;
  TimeKind kind = TimeKind::Utc;

  [[nodiscard]] bool all_day() const { return kind == TimeKind::Date; }
  [[nodiscard]] Seconds instant() const { return ical_to_instant(wall, zone); }
};

struct IcalDuration {
  /// Days of the calendar, which last 23 or 25 hours when the clocks change.
  std::chrono::days days{};
  std::chrono::seconds time{};
};

/// Reads `value`, one item of `line`, in the line's zone. Its length tells a date from a time, whatever VALUE says.
std::optional<IcalDateTime> parse_ical_datetime(const ContentLine& line, std::string_view value,
                                                const ObjectZones& zones);
std::optional<Seconds> parse_ical_instant(const ContentLine& line, std::string_view value, const ObjectZones& zones);

/// An item of an EXDATE, RDATE or RECURRENCE-ID line.
struct DateListItem {
  IcalDateTime time;
  /// Of a PERIOD, which gives its own end or duration.
  std::optional<std::chrono::seconds> length;
};

/// Hands each item of a line to `take`, in order, until it answers false: the rest of the line is not read. An
/// unreadable item is skipped. A line may name millions of them, and none is kept here.
void read_date_list(const ContentLine& line, const ObjectZones& zones,
                    const std::function<bool(const DateListItem&)>& take);

/// The items of a line, in order, at most `room` of them.
std::vector<DateListItem> parse_date_list(const ContentLine& line, const ObjectZones& zones,
                                          std::size_t room = std::numeric_limits<std::size_t>::max());

/// None for a negative duration too.
std::optional<IcalDuration> parse_ical_duration(std::string_view value);

std::string format_ical_datetime(WallClock wall, TimeKind kind);

/// Such as "20250101T000000Z".
std::string dav_utc_stamp(Seconds instant);

}  // namespace velmor::dav
