/*
 * Checks which instants calendar times stand for, by expanding one event over a window and
 * comparing the spans as text in the machine's zone. The first test varies the way a zone is
 * named, beside zone definitions carried in the calendar itself; the second keeps to known zones
 * and picks times and days that a clock change skips, repeats or shortens.
 */
#include <gmock/gmock.h>

#include "engine/dav/samples.hpp"

namespace velmor::test {
namespace {

// The braces take the zone's name. The older pair of rules ends in 2006 and the newer one starts
// in 2007, so the date decides which applies: 20 March 2005 is still at -0500, though the rules
// from 2007 would already have it in summer time.
constexpr std::string_view kMontreal =
    "BEGIN:VTIMEZONE|TZID:{}|BEGIN:STANDARD|DTSTART:19671029T020000|TZOFFSETFROM:-0400|TZOFFSETTO:-0500|"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20061029T060000Z|END:STANDARD|"
    "BEGIN:DAYLIGHT|DTSTART:19870405T020000|TZOFFSETFROM:-0500|TZOFFSETTO:-0400|"
    "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T070000Z|END:DAYLIGHT|"
    "BEGIN:DAYLIGHT|DTSTART:20070311T020000|TZOFFSETFROM:-0500|TZOFFSETTO:-0400|"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU|END:DAYLIGHT|"
    "BEGIN:STANDARD|DTSTART:20071104T020000|TZOFFSETFROM:-0400|TZOFFSETTO:-0500|"
    "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU|END:STANDARD|END:VTIMEZONE";

/// Where the occurrences of one event begin and end, as a machine in that zone shows them.
std::string spans_shown(const std::string& object, const std::string& from, const std::string& to,
                        const std::string& system_zone = "UTC") {
  const dav::Window window{parse_rfc3339(from + "T00:00:00Z").value(), parse_rfc3339(to + "T00:00:00Z").value()};
  Texts spans;
  const auto zone = dav::find_zone(system_zone).value();
  for (const auto& each : dav::expand_calendar_events({"https://dav.test/c/", "https://dav.test/c/e.ics", "", object},
                                                      "acc-1", {.id = "cal"}, window, zone)) {
    // Dropping the first 11 characters, the date and its T, leaves the end's time alone: an
    // all-day span written 00:00/00:00 ends on a later day.
    spans.push_back(each.occurrence_start + "/" + each.occurrence_end.substr(11));
  }
  // All occurrences go into one string, so a missing or additional one fails the comparison too.
  return join(spans, " ");
}

TEST(Zones, FindTheZoneThatEachProgramWrites) {
  const std::string montreal = crlf(fmt::format(kMontreal, "Bureau de Montréal"));
  const std::string custom = crlf(fmt::format(kMontreal, "custom_America/New_York"));
  // Each start follows "DTSTART;" and the expected span is in UTC, the default machine zone. On 2
  // November 2025, 01:30 happens twice and the first is taken: at -0400 it is 05:30. Tokyo alone
  // names no zone, so 09:00 stays 09:00, while Asia/Tokyo at the end of a path gives 00:00, nine
  // hours earlier.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"TZID=America/New_York:20250115T090000", "2025-01-15T14:00/15:00"},
      {R"(TZID="America/New_York":20250115T090000)", "2025-01-15T14:00/15:00"},
      {"TZID=Eastern Standard Time:20250715T090000", "2025-07-15T13:00/14:00"},
      {"TZID=Romance Standard Time:20250115T090000", "2025-01-15T08:00/09:00"},
      {R"(TZID="W. Europe Standard Time":20250715T090000)", "2025-07-15T07:00/08:00"},
      {"TZID=/mozilla.org/20050126_1/America/New_York:20250115T090000", "2025-01-15T14:00/15:00"},
      {"TZID=/citadel.org/20190914_1/Europe/Paris:20250115T090000", "2025-01-15T08:00/09:00"},
      {"TZID=/softwarestudio.org/Tzfile/America/Argentina/Buenos_Aires:20250115T090000", "2025-01-15T12:00/13:00"},
      {"TZID=Bureau de Montréal:20250115T090000", "2025-01-15T14:00/15:00"},
      {"TZID=Bureau de Montréal:20250715T090000", "2025-07-15T13:00/14:00"},
      {"TZID=Bureau de Montréal:20050415T090000", "2005-04-15T13:00/14:00"},
      {"TZID=Bureau de Montréal:20050320T090000", "2005-03-20T14:00/15:00"},
      // The clocks went forward at 02:00, which is read as before the change.
      {"TZID=Bureau de Montréal:20250309T023000", "2025-03-09T07:30/08:30"},
      {"TZID=Bureau de Montréal:20251102T013000", "2025-11-02T05:30/06:30"},
      {"TZID=custom_America/New_York:20250115T090000", "2025-01-15T14:00/15:00"},
      // The machine's zone is the last resort.
      {"TZID=Nowhere:20250115T090000", "2025-01-15T09:00/10:00"},
      {"TZID=Tokyo:20250115T090000", "2025-01-15T09:00/10:00"},
      {"TZID=../Tokyo:20250115T090000", "2025-01-15T09:00/10:00"},
      // Never a path: only the name at its end.
      {"TZID=/usr/share/zoneinfo/Asia/Tokyo:20250115T090000", "2025-01-15T00:00/01:00"},
  };
  for (const auto& [start, expected] : cases) {
    // Both definitions go into each calendar, even where the event names another zone, and the
    // window from 2000 to 2030 takes in the cases of 2005 as well as those of 2025.
    const std::string event = vevent("DTSTART;" + start + "|DURATION:PT1H");
    EXPECT_EQ(spans_shown(vcalendar(montreal + custom + event), "2000-01-01", "2030-01-01"), expected) << start;
  }
}

TEST(Zones, ReadATimeThatTheClocksSkipOrRepeatAsTheStandardSays) {
  struct Case {
    // The machine's zone, in which the spans are shown and in which all-day dates begin and end.
    std::string zone;
    std::string lines;
    std::string from;
    std::string expected;
  };
  // In the third case the skipped 02:30 becomes 03:30, the very time of the end: both are 01:30
  // UTC, and the empty event is shown as lasting one minute. All-day 6 September in Santiago ends
  // at 01:00, when the next day begins there. The yearly series from 1990 shows its 2025
  // occurrence only, as the window is within that year, and it too starts at 01:00.
  const std::vector<Case> cases{
      // Paris goes forward at 02:00 on 30 March 2025: 02:30 is 03:30, and the series stays at 02:30 afterwards.
      {"Europe/Paris", "DTSTART;TZID=Europe/Paris:20250330T023000|DURATION:PT1H|RRULE:FREQ=DAILY;COUNT=3", "2025-03-29",
       "2025-03-30T03:30/04:30 2025-03-31T02:30/03:30 2025-04-01T02:30/03:30"},
      // It goes back at 03:00 on 26 October: 02:30 is the first, in summer time.
      {"UTC", "DTSTART;TZID=Europe/Paris:20251026T023000|DURATION:PT1H|RRULE:FREQ=DAILY;COUNT=2", "2025-10-25",
       "2025-10-26T00:30/01:30 2025-10-27T01:30/02:30"},
      {"UTC", "DTSTART;TZID=Europe/Paris:20250330T023000|DTEND;TZID=Europe/Paris:20250330T033000", "2025-03-29",
       "2025-03-30T01:30/01:31"},
      // Santiago goes forward at midnight on 7 September 2025, and back on 6 April: the days begin when they can.
      {"America/Santiago", "DTSTART;VALUE=DATE:20250907", "2025-09-01", "2025-09-07T01:00/00:00"},
      {"America/Santiago", "DTSTART;VALUE=DATE:20250906", "2025-09-01", "2025-09-06T00:00/01:00"},
      {"America/Santiago", "DTSTART;VALUE=DATE:20250405|DTEND;VALUE=DATE:20250406", "2025-04-01",
       "2025-04-05T00:00/00:00"},
      {"UTC", "DTSTART;VALUE=DATE:20250907", "2025-09-01", "2025-09-07T00:00/00:00"},
      {"America/Santiago", "DTSTART;VALUE=DATE:19900907|RRULE:FREQ=YEARLY", "2025-01-01", "2025-09-07T01:00/00:00"},
      {"America/Santiago", "DTSTART;TZID=America/Santiago:20250907T000000|DURATION:PT30M", "2025-09-01",
       "2025-09-07T01:00/01:30"},
  };
  for (const auto& [zone, lines, from, expected] : cases) {
    // The event carries no zone definition here, so its TZID has to be resolved by name alone.
    EXPECT_EQ(spans_shown(vevent(lines), from, "2025-12-31", zone), expected) << lines;
  }
}

}  // namespace
}  // namespace velmor::test
