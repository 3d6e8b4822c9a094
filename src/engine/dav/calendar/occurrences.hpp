#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/dav/cache/records.hpp"
#include "engine/dav/calendar/event.hpp"

/// From stored events to the dated occurrences that the agenda shows. Nothing here fails.
namespace velmor::dav {

struct TimeSpan {
  Seconds start;
  Seconds end;
};

/// The occurrence of `event` that begins at `start`.
TimeSpan span_from(const ParsedEvent& event, Seconds start);

/// The occurrences of `event` that overlap the window, in order; `zones` are those of its object. Of its RDATE dates,
/// the earliest 10,000 that its exclusions leave.
std::vector<TimeSpan> spans_within(const ParsedEvent& event, const Window& window, const ObjectZones& zones);

/// Its texts are in the system zone.
struct EventOccurrence {
  std::uint64_t id = 0;
  std::string uid;
  std::string title;
  std::string location;
  std::string memo;
  std::string occurrence_start;
  std::string occurrence_end;
  std::string date;
  /// The weekday, in English.
  std::string day;
  std::string time;
  std::string end_time;
  std::string duration;
  bool all_day = false;
  bool recurring = false;
  std::string account_id;
  std::string calendar_id;
  std::string calendar_name;
  bool calendar_shared = false;
  bool read_only = false;
  std::string resource_id;
  std::string etag;

  static void fields(auto& self, auto&& field) {
    field("id", self.id);
    field("uid", self.uid);
    field("title", self.title);
    field("location", self.location);
    field("memo", self.memo);
    field("occurrenceStart", self.occurrence_start);
    field("occurrenceEnd", self.occurrence_end);
    field("date", self.date);
    field("day", self.day);
    field("time", self.time);
    field("endTime", self.end_time);
    field("duration", self.duration);
    field("allDay", self.all_day);
    field("recurring", self.recurring);
    field("accountId", self.account_id);
    field("calendarId", self.calendar_id);
    field("calendarName", self.calendar_name);
    field("calendarShared", self.calendar_shared);
    field("readOnly", self.read_only);
    field("resourceId", self.resource_id);
    field("etag", self.etag);
  }
};

/// The occurrences of each event of a resource, the events in the order of its text.
std::vector<EventOccurrence> expand_calendar_events(const CachedResource& resource, std::string_view account_id,
                                                    const DavCalendar& calendar, const Window& window,
                                                    const Zone& system_zone);

}  // namespace velmor::dav
