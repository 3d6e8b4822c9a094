#include "engine/dav/calendar/occurrences.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include <fmt/format.h>

#include "base/digest.hpp"
#include "engine/dav/calendar/recurrence.hpp"

namespace velmor::dav {
namespace {

/// An occurrence that began earlier than this before the window is not looked for, however long it lasts.
constexpr std::chrono::seconds kMaxLookBack = std::chrono::days(366);

constexpr std::array<std::string_view, 7> kWeekdayNames{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                        "Friday", "Saturday", "Sunday"};

std::vector<Seconds> rule_starts(const ParsedEvent& event, const Window& window) {
  if (!event.rule) return {event.start_instant};
  // Whole days last longer when the clocks go back.
  const std::chrono::seconds longest = event.start.all_day() ? event.span_days + std::chrono::days(1) : event.duration;
  const Seconds from = window.start.seconds - std::min(longest, kMaxLookBack);
  return rule_instants(*event.rule, event.start, from, window.end.seconds);
}

void remove_instants(std::vector<Seconds>& starts, std::vector<Seconds> unwanted) {
  std::ranges::sort(unwanted);
  std::erase_if(starts, [&](Seconds start) { return std::ranges::binary_search(unwanted, start); });
}

std::vector<Seconds> candidate_starts(const ParsedEvent& event, const Window& window) {
  std::vector<Seconds> starts = rule_starts(event, window);
  remove_instants(starts, event.excluded);
  for (const Seconds added : event.added) {
    if (Timestamp{added} >= window.start) starts.push_back(added);
  }
  remove_instants(starts, event.overridden);
  std::ranges::sort(starts);
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}

std::string clock_text(WallClock wall) { return fmt::format("{:02}:{:02}", wall.hour(), wall.minute()); }

std::string date_time_text(WallClock wall) {
  return fmt::format("{:04}-{:02}-{:02}T{}", wall.year(), wall.month(), wall.day(), clock_text(wall));
}

std::string duration_text(std::chrono::seconds duration) {
  const auto minutes = std::chrono::floor<std::chrono::minutes>(duration).count();
  return fmt::format("{} h {:02}", minutes / 60, minutes % 60);
}

std::uint64_t occurrence_id(const DavCalendar& calendar, const CachedResource& resource, const ParsedEvent& event,
                            Seconds start) {
  const WallClock utc = wall_clock_at(start, cctz::utc_time_zone());
  return name_digest(fmt::format("{}\n{}\n{}\n{}:{:02}+00:00", calendar.id, resource.resource_url, event.uid,
                                 date_time_text(utc), utc.second()));
}

}  // namespace

TimeSpan span_from(const ParsedEvent& event, Seconds start) {
  if (!event.start.all_day()) return TimeSpan{start, start + event.duration};
  const Zone& zone = event.start.zone;
  // Its days begin at their first instant, which is not always midnight.
  const Day last = Day(wall_clock_at(start, zone)) + event.span_days.count();
  return TimeSpan{start, ical_to_instant(WallClock(last), zone)};
}

std::vector<TimeSpan> spans_within(const ParsedEvent& event, const Window& window) {
  std::vector<TimeSpan> spans;
  for (const Seconds start : candidate_starts(event, window)) {
    const TimeSpan span = span_from(event, start);
    if (Timestamp{span.start} < window.end && Timestamp{span.end} > window.start) spans.push_back(span);
  }
  return spans;
}

std::vector<EventOccurrence> expand_calendar_events(const CachedResource& resource, std::string_view account_id,
                                                    const DavCalendar& calendar, const Window& window,
                                                    const Zone& system_zone) {
  const ContentObject object(resource.body);
  std::vector<EventOccurrence> occurrences;
  for (const ParsedEvent& event : read_vevents(object, resource.resource_url, ObjectZones(object, system_zone))) {
    for (const TimeSpan& span : spans_within(event, window)) {
      const WallClock start = wall_clock_at(span.start, system_zone);
      const WallClock end = wall_clock_at(span.end, system_zone);
      occurrences.push_back({
          .id = occurrence_id(calendar, resource, event, span.start),
          .uid = event.uid,
          .title = event.title,
          .location = event.location,
          .memo = event.memo,
          .occurrence_start = date_time_text(start),
          .occurrence_end = date_time_text(end),
          .date = fmt::format("{:02}/{:02}/{:04}", start.day(), start.month(), start.year()),
          .day = std::string(kWeekdayNames[weekday_of(Day(start))]),
          .time = event.start.all_day() ? "Toute la journée" : clock_text(start),
          .end_time = event.start.all_day() ? "" : clock_text(end),
          .duration = duration_text(event.duration),
          .all_day = event.start.all_day(),
          .recurring = event.rule.has_value() || event.is_override,
          .account_id = std::string(account_id),
          .calendar_id = calendar.id,
          .calendar_name = calendar.name,
          .calendar_shared = calendar.shared,
          .read_only = calendar.read_only,
          .resource_id = resource.resource_url,
          .etag = resource.etag,
      });
    }
  }
  return occurrences;
}

}  // namespace velmor::dav
