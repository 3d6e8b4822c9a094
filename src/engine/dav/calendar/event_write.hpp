#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/result.hpp"
#include "engine/dav/calendar/ical_time.hpp"

/// The event as the agenda's form sends it: its checks, and the text of a new one.
namespace velmor::dav {

/// How the interface writes times, as patterns of `parse_wall_clock`.
constexpr std::string_view kFormDate = "YYYY-MM-DD";
constexpr std::string_view kFormDateTime = "YYYY-MM-DDThh:mm";

struct DavEventWrite {
  std::string calendar_id{};
  /// None for a new event, which needs no `etag`, `uid` or `occurrence_start` either.
  std::optional<std::string> resource_id{};
  std::optional<std::string> etag{};
  std::optional<std::string> uid{};
  std::string title{};
  /// Dates for an all-day event, whose end is the day after its last; else wall-clock times in `time_zone`.
  std::string start{};
  std::string end{};
  std::string time_zone{};
  bool all_day = false;
  std::string location{};
  std::string memo{};
  /// The `occurrenceStart` of the occurrence that the form was opened on; by default the start of the series.
  std::optional<std::string> occurrence_start{};

  static void fields(auto& self, auto&& field) {
    field("calendarId", self.calendar_id);
    field("resourceId", self.resource_id);
    field("etag", self.etag);
    field("uid", self.uid);
    field("title", self.title);
    field("start", self.start);
    field("end", self.end);
    field("timeZone", self.time_zone);
    field("allDay", self.all_day, json::Presence::Defaulted);
    field("location", self.location, json::Presence::Defaulted);
    field("memo", self.memo, json::Presence::Defaulted);
    field("occurrenceStart", self.occurrence_start);
  }
};

/// The form's times, checked: each names one instant, and the end comes after the start.
struct EventTimes {
  WallClock start;
  WallClock end;
  /// The form's zone. UTC for an all-day event, whose dates belong to none.
  Zone zone;
  bool all_day = false;

  [[nodiscard]] Seconds start_instant() const { return zone.lookup(start).pre; }
  [[nodiscard]] Seconds end_instant() const { return zone.lookup(end).pre; }
};

/// How a time is written in a DTSTART or DTEND line.
struct TimeForm {
  TimeKind kind = TimeKind::Utc;
  Zone zone{};
  /// With their leading semicolon.
  std::string parameters{};

  /// Dates for an all-day event, UTC for any other.
  static TimeForm plain(const EventTimes& times);

  /// `wall` is the time as the clocks of `zone` show it.
  [[nodiscard]] std::string line(std::string_view name, WallClock wall) const;
  [[nodiscard]] WallClock wall_clock(Seconds instant) const { return wall_clock_at(instant, zone); }
};

EngineError unclear_start();
EngineError unclear_end();

/// Checks the texts against their limits, then the times. Every failure is `invalid_configuration`.
Result<EventTimes> validate_event(const DavEventWrite& event);

/// The whole iCalendar object of a new event, created at `now`.
std::string event_to_icalendar(std::string_view uid, const DavEventWrite& event, const EventTimes& times, Seconds now);

}  // namespace velmor::dav
