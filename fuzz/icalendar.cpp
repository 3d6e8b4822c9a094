// A calendar object as a server stores it: its events expanded over a year, as the agenda shows them, then its first
// occurrence retitled as the agenda's form edits it, and the result read again, where the new title must show.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/time.hpp"
#include "engine/dav/cache/records.hpp"
#include "engine/dav/calendar/event_patch.hpp"
#include "engine/dav/calendar/event_write.hpp"
#include "engine/dav/calendar/occurrences.hpp"
#include "engine/dav/calendar/zones.hpp"

namespace {

namespace dav = velmor::dav;

// The machine's zone: none, one with summer time, one of the other hemisphere that moves by half an hour.
constexpr auto kZoneNames = std::to_array<std::string_view>({"UTC", "Europe/Paris", "Australia/Lord_Howe"});

const dav::Zone& zone_at(std::size_t index) {
  static const auto zones = [] {
    std::array<dav::Zone, kZoneNames.size()> found;
    for (std::size_t i = 0; i < kZoneNames.size(); ++i) {
      const auto zone = dav::find_zone(kZoneNames[i]);
      if (!zone) {
        fmt::print(stderr, "The zone {} is missing.\n", kZoneNames[i]);
        std::abort();
      }
      found[i] = *zone;
    }
    return found;
  }();
  return zones[index % zones.size()];
}

dav::Window year_window() {
  const auto start = velmor::parse_rfc3339("2025-01-01T00:00:00+00:00");
  const auto end = velmor::parse_rfc3339("2026-01-01T00:00:00+00:00");
  return {*start, *end};
}

/// The form as the agenda sends it for `occurrence`, with a new title.
dav::DavEventWrite edited(const dav::EventOccurrence& occurrence, std::string_view zone_name) {
  const auto in_form = [&](const std::string& text) { return occurrence.all_day ? text.substr(0, 10) : text; };
  return {
      .calendar_id = occurrence.calendar_id,
      .resource_id = occurrence.resource_id,
      .etag = occurrence.etag,
      .uid = occurrence.uid,
      .title = occurrence.title + " (déplacé)",
      .start = in_form(occurrence.occurrence_start),
      .end = in_form(occurrence.occurrence_end),
      .time_zone = std::string(zone_name),
      .all_day = occurrence.all_day,
      .location = occurrence.location,
      .memo = occurrence.memo,
      .occurrence_start = occurrence.occurrence_start,
  };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t zone_index = data[0];
  const dav::Zone& zone = zone_at(zone_index);
  static const dav::Window window = year_window();
  static const dav::DavCalendar calendar{
      .id = "cal-1", .account_id = "acc-1", .name = "Maison", .url = "https://dav.example.test/calendars/ana/home/"};

  const dav::CachedResource resource{.collection_url = calendar.url,
                                     .resource_url = calendar.url + "event.ics",
                                     .etag = "\"1\"",
                                     .body = std::string(reinterpret_cast<const char*>(data) + 1, size - 1)};
  const auto occurrences = dav::expand_calendar_events(resource, calendar.account_id, calendar, window, zone);
  if (occurrences.empty()) return 0;

  const dav::EventOccurrence& first = occurrences.front();
  const auto write = edited(first, kZoneNames[zone_index % kZoneNames.size()]);
  const auto times = dav::validate_event(write);
  if (!times) return 0;
  const auto patched = dav::patch_vevent(resource.body, write, *times, zone);
  if (!patched) return 0;
  dav::CachedResource saved = resource;
  saved.body = *patched;
  const auto again = dav::expand_calendar_events(saved, calendar.account_id, calendar, window, zone);
  const auto is_edited = [&](const dav::EventOccurrence& occurrence) {
    return occurrence.uid == first.uid && occurrence.occurrence_start == first.occurrence_start &&
           occurrence.title == write.title;
  };
  if (std::ranges::none_of(again, is_edited)) {
    fmt::print(stderr, "The occurrence of {} at {} is not retitled in:\n{}\n", first.uid, first.occurrence_start,
               saved.body);
    std::abort();
  }
  return 0;
}
