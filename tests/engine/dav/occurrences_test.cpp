/*
 * Expands stored iCalendar text into the occurrences of a period and compares them, often as
 * compact strings, with tables of cases. Occurrences are shown on the Paris clock, while the
 * period runs from midnight UTC of its first date up to midnight UTC of its last, which is left
 * out; an event that merely overlaps it is shown. Very large inputs run through cost_in_child, so
 * that time or memory can be limited as well as results checked. The last test calls rule_instants
 * directly and compares a late entry into a series with a walk from its start.
 */
#include <random>

#include <gmock/gmock.h>

#include "base/digest.hpp"
#include "engine/dav/calendar/recurrence.hpp"
#include "engine/dav/samples.hpp"
#include "support/process.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Occurrences, DescribeAnEventInTheSystemZone) {
  // The alarm comes first, and its DESCRIPTION and DURATION must not become the event's memo and
  // length. The quoted ALTREP contains a colon, so the value of LOCATION begins only after the
  // closing quote. 09:00 in New York is 15:00 in Paris.
  const auto body = vevent(
      "BEGIN:VALARM|DESCRIPTION:Rappel|DURATION:PT5M|END:VALARM|DTSTART;TZID=America/New_York:20250115T090000|"
      R"(DURATION:PT1H30M|SUMMARY:Point\, équipe|LOCATION;ALTREP="https://plan.test/":Salle 2)");
  // The id is a digest of calendar, resource, uid and start in UTC, joined by newlines, so each
  // occurrence of a series has its own; changing a part or the order changes the ids.
  const std::uint64_t id = name_digest("cal\nhttps://dav.test/c/e.ics\nu\n2025-01-15T14:00:00+00:00");
  EXPECT_EQ(json::write(expand(body, "2025-01-15", "2025-01-16")),
            R"([{"id":)" + std::to_string(id) +
                R"(,"uid":"u","title":"Point, équipe","location":"Salle 2","memo":"",)"
                R"("occurrenceStart":"2025-01-15T15:00","occurrenceEnd":"2025-01-15T16:30","date":"15/01/2025",)"
                R"("day":"Wednesday","time":"15:00","endTime":"16:30","duration":"1 h 30","allDay":false,)"
                R"("recurring":false,"accountId":"acc-1","calendarId":"cal","calendarName":"Travail",)"
                R"("calendarShared":true,"readOnly":false,"resourceId":"https://dav.test/c/e.ics","etag":"\"1\""}])");
}

TEST(Occurrences, ReadEachFormOfStartAndLength) {
  // A final Z outweighs TZID, so 09:00Z shows as 10:00, and a DTEND before the start leaves one
  // minute. On 26 October the earlier 02:30 is taken: 00:30Z to 02:00Z is 1 h 30. P1DT1H adds its
  // day on the wall clock, so 29 March 09:00 leads to 30 March 10:00 though 24 hours pass. The
  // event of 31 December 23:00Z starts at midnight in Paris but ends just as the period opens in
  // UTC, so it is left out.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"DTSTART:20250115T090000", "01-15T09:00 01-15T10:00 1 h 00"},
      {"DTSTART;TZID=Asia/Tokyo:20250115T090000Z|DTEND:20250115T080000Z", "01-15T10:00 01-15T10:01 0 h 01"},
      {R"(DTSTART;TZID="(UTC+01:00) Paris":20250115T090000)", "01-15T09:00 01-15T10:00 1 h 00"},
      {"DTSTART;TZID=/usr/share/zoneinfo/Asia/Tokyo:20250115T090000", "01-15T01:00 01-15T02:00 1 h 00"},
      {"DTSTART;TZID=Europe/../Asia/Tokyo:20250115T090000", "01-15T01:00 01-15T02:00 1 h 00"},
      {"DTSTART:20251026T023000|DTEND:20251026T030000", "10-26T02:30 10-26T03:00 1 h 30"},
      {"DTSTART:20250329T090000|DURATION:P1DT1H", "03-29T09:00 03-30T10:00 24 h 00"},
      {"DTSTART:20250115T090000|DURATION:PT2H|DTEND:20250115T093000", "01-15T09:00 01-15T09:30 0 h 30"},
      {"DTSTART:20250115T090000|DURATION:P4294967295W", "01-15T09:00 01-15T10:00 1 h 00"},
      {"DTSTART;VALUE=DATE:20250115", "01-15T00:00 01-16T00:00 1 h 00"},
      {"DTSTART;VALUE=DATE:20250330|DTEND;VALUE=DATE:20250331", "03-30T00:00 03-31T00:00 23 h 00"},
      {"DTSTART;VALUE=DATE:20250115|DURATION:P1W", "01-15T00:00 01-22T00:00 168 h 00"},
      {"DTSTART:20250330T023000", "03-30T03:30 03-30T04:30 1 h 00"},
      {"DTSTART:20250230T090000", ""},
      {"DTSTART:20241231T230000Z|DTEND:20250101T000000Z", ""},
      {"DTSTART:20260101T000000Z", ""},
  };
  for (const auto& [lines, expected] : cases) {
    // Stays empty when nothing is shown, as the last three cases expect.
    std::string shown;
    for (const auto& each : expand(vevent(lines), "2025-01-01", "2026-01-01")) {
      shown += fmt::format("{} {} {}", each.occurrence_start.substr(5), each.occurrence_end.substr(5), each.duration);
    }
    EXPECT_EQ(shown, expected) << lines;
  }
}

TEST(Occurrences, FollowTheRule) {
  // The start counts even when the rule does not give it: Monday 6 January uses up one of COUNT=3.
  // With WKST=SU, 5 to 11 January is one week and the next one used begins on the 19th; weeks from
  // Monday would give Sunday 12 January. COUNT=5000 ends after 1,000 dates: the thousandth day
  // from 9 April 2022 is 2 January 2025. The last event starts before the period but reaches into
  // it.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"20250106T090000|RRULE:FREQ=WEEKLY;BYDAY=TU,TH;COUNT=3", "01-06 01-07 01-09"},
      {"20250108T090000|RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=4", "01-08 01-20 01-22 02-03"},
      {"20250107T090000|RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;COUNT=3;WKST=SU", "01-07 01-19 01-21"},
      {"20250131T090000|RRULE:FREQ=MONTHLY;COUNT=3", "01-31 03-31 05-31"},
      {"20240229T090000|RRULE:FREQ=YEARLY", ""},
      {"19800312|RRULE:FREQ=YEARLY", "03-12"},
      {"20250329T023000|RRULE:FREQ=DAILY;COUNT=3", "03-29 03-30 03-31"},
      {"20250101T090000|RRULE:FREQ=DAILY;UNTIL=20250103T080000Z", "01-01 01-02 01-03"},
      {"20250101T090000|RRULE:FREQ=DAILY;UNTIL=20250103", "01-01 01-02 01-03"},
      {"20220409T090000|RRULE:FREQ=DAILY;COUNT=5000", "01-01 01-02"},
      {"20250101T090000|RRULE:FREQ=HOURLY", "01-01"},
      {"20250101T090000|RRULE:FREQ=YEARLY;INTERVAL=4294967295", "01-01"},
      {"20250101T090000|RRULE:FREQ=DAILY;COUNT=3|EXDATE:oops,20250102T080000Z", "01-01 01-03"},
      {"20250101T090000|RRULE:FREQ=DAILY;COUNT=0|RDATE:20250105T090000|EXDATE:20250105T090000", "01-01"},
      {"20241225|DTEND:20250103|RRULE:FREQ=WEEKLY;COUNT=1", "12-25"},
  };
  for (const auto& [lines, expected] : cases) {
    Texts days;
    for (const auto& start : starts(vevent("DTSTART:" + lines), "2025-01-01", "2026-01-01")) {
      // Only month and day are kept, so the skipped 02:30 of 30 March, moved to a later hour,
      // still reads 03-30.
      days.push_back(start.substr(5, 5));
    }
    EXPECT_EQ(join(days, " "), expected) << lines;
  }
}

TEST(Occurrences, KeepTheirWallClockTimeHoweverOldTheSeries) {
  // Summer time begins on 27 March 2050, and a series with a zone stays at 09:00 across it.
  EXPECT_THAT(starts(vevent("DTSTART;TZID=Europe/Paris:19500101T090000|RRULE:FREQ=DAILY"), "2050-03-26", "2050-03-28"),
              ElementsAre("2050-03-26T09:00", "2050-03-27T09:00"));
  // A series in UTC keeps its instant instead: 08:00Z is 09:00 on 29 March and 10:00 from the
  // 30th.
  EXPECT_THAT(starts(vevent("DTSTART:20200101T080000Z|RRULE:FREQ=DAILY"), "2025-03-29", "2025-03-31"),
              ElementsAre("2025-03-29T09:00", "2025-03-30T10:00"));
}

TEST(Occurrences, AreBoundedInAnEndlessWindow) {
  // The period alone would admit nearly three million days, so the cap on dates is what ends the
  // expansion.
  EXPECT_EQ(expand(vevent("DTSTART:20200101T080000Z|RRULE:FREQ=DAILY"), "0000-01-01", "9999-12-31").size(), 10'000U);
  // The ninth 31st falls in March of year 2, so nothing may be left of the count in year 9999.
  EXPECT_THAT(expand(vevent("DTSTART:00010131T023000|RRULE:FREQ=MONTHLY;COUNT=9"), "9999-01-01", "9999-12-31"),
              IsEmpty());
}

TEST(Occurrences, GiveOfAMillionAddedDatesTheEarliestOfThePeriodAsManyAsOfARule) {
  // 17 MB: an event on midnight of 1 January 2025, and every minute after it until November 2026.
  const std::string body = every_minute(1'000'000);
  const ChildCost cost = cost_in_child([&] {
    // kMaxInstants is 10,000, and 10,000 minutes are 6 days 22 h 40: from 01:00 on 1 January to
    // 23:40 on the 7th. The start comes on top of the cap, hence the + 1.
    const auto all = expand(body, "1970-01-01", "2040-01-01");
    // The earliest dates, as many as a rule may give, beside the start.
    const bool bounded = all.size() == dav::kMaxInstants + 1 && all.front().occurrence_start == "2025-01-01T01:00" &&
                         all.back().occurrence_start == "2025-01-07T23:40";
    // Those of a later period are read wherever they stand in the text.
    const auto later = expand(body, "2026-03-12", "2027-01-01");
    // Midnight UTC shows as 01:00 in Paris. The start lies outside this period, so the cap is met
    // exactly. The added minutes run into 26 November 2026, which leaves the 25th complete.
    return bounded && later.size() == dav::kMaxInstants && later.front().occurrence_start == "2026-03-12T01:00" &&
           expand(body, "2026-11-25", "2026-11-26").size() == 24 * 60;
  });
  EXPECT_TRUE(cost.succeeded);
  // The limits apply only where kCostsAreTold is true, but the results are checked in either case.
  // The memory allowed is four times the size of the text.
  if (kCostsAreTold) {
    EXPECT_LT(cost.added_peak_kilobytes, 4 * std::ssize(body) / 1024);
    EXPECT_LT(cost.time, std::chrono::seconds(5));
  }
}

TEST(Occurrences, LeaveOutTheExcludedAddedDatesBeforeTheyAreCounted) {
  using namespace std::chrono;
  // Hourly from July 2015: the dates of December 2026 come after the first hundred thousand.
  const std::string hourly = added_dates(sys_days(2015y / July / 1), hours(1), 150'000);
  // The cap must count only dates inside the period; otherwise the earlier ones would use it up
  // and December would be empty.
  EXPECT_EQ(expand(hourly, "2026-12-01", "2027-01-01").size(), 31U * 24);
  // The earliest ten thousand are excluded: the next ten thousand show, after the start.
  const auto left = expand(every_minute(20'000, 10'000), "2025-01-01", "2026-01-01");
  // Ends the test here if the list is short, since left[1] is read next.
  ASSERT_EQ(left.size(), dav::kMaxInstants + 1);
  // Minute 10,000 is 23:40, so the first one not excluded is 23:41. Minute 20,000 is 13 days 21 h
  // 20 after the start, 22:20 on 14 January. Applying the cap before the exclusions would leave
  // the start alone.
  EXPECT_EQ(left[1].occurrence_start, "2025-01-07T23:41");
  EXPECT_EQ(left.back().occurrence_start, "2025-01-14T22:20");

  // A million of each: the exclusions of the period alone are kept.
  const std::string body = every_minute(1'000'000, 1'000'000);
  const ChildCost cost = cost_in_child([&] {
    // Every added date is excluded, so the start is all that remains, and a period without the
    // start is empty.
    const auto all = expand(body, "1970-01-01", "2040-01-01");
    return all.size() == 1 && expand(body, "2026-01-01", "2026-01-02").empty();
  });
  EXPECT_TRUE(cost.succeeded);
  if (kCostsAreTold) {
    EXPECT_LT(cost.added_peak_kilobytes, 4 * std::ssize(body) / 1024);
  }
}

TEST(Occurrences, AreTimedQuicklyInAZoneOfManyOnsets) {
  // A zone whose offset is named again every minute of 1970, as the dates of one RDATE line.
  std::string onsets = "RDATE:";
  // Minute 0 is already the DTSTART of the zone's STANDARD part, so the list begins at 1. 200,000
  // minutes end in May 1970, so every onset precedes the series.
  for (int minute = 1; minute <= 200'000; ++minute) {
    const Seconds instant{std::chrono::minutes(minute)};
    onsets.append(minute == 1 ? "" : ",")
        .append(dav::format_ical_datetime(dav::wall_clock_at(instant, cctz::utc_time_zone()), dav::TimeKind::Local));
  }
  // Both offsets are +0100, so no onset changes the time shown, and the test weighs only the cost
  // of finding the one in force.
  const std::string body =
      crlf("BEGIN:VTIMEZONE|TZID:Bureau|BEGIN:STANDARD|DTSTART:19700101T000000|TZOFFSETFROM:+0100|TZOFFSETTO:+0100") +
      dav::fold_content_lines(std::vector{onsets}) + crlf("END:STANDARD|END:VTIMEZONE") +
      vevent("DTSTART;TZID=Bureau:20250106T090000|RRULE:FREQ=DAILY");
  const ChildCost cost = cost_in_child([&] {
    const auto days = expand(body, "2025-01-06", "2026-01-05");
    // 6 January 2025 to 4 January 2026 is 364 days. Going through all the onsets for each day
    // would take some 73 million steps.
    return days.size() == 364 && days.front().occurrence_start == "2025-01-06T09:00";
  });
  EXPECT_TRUE(cost.succeeded);
  if (kCostsAreTold) {
    EXPECT_LT(cost.time, std::chrono::seconds(2));
  }
}

TEST(Occurrences, ShowAMovedOneOnlyAtItsNewTimeAndAsRecurring) {
  // The override replaces 09:00 on 2 January, and its own RRULE adds nothing. The 09:00 still
  // listed for that day belongs to "other".
  const auto body = vevent("RECURRENCE-ID:20250102T080000Z|DTSTART:20250102T150000|RRULE:FREQ=DAILY") +
                    vevent("DTSTART;TZID=Europe/Paris:20250101T090000|RRULE:FREQ=DAILY;COUNT=3") +
                    vevent("DTSTART:20250102T090000", "other");
  EXPECT_THAT(starts(body, "2025-01-01", "2025-02-01"),
              ElementsAre("2025-01-01T09:00", "2025-01-02T09:00", "2025-01-02T15:00", "2025-01-03T09:00"));
  // The moved occurrence must count as recurring too, although its time does not come from the
  // rule.
  for (const auto& each : expand(body, "2025-01-01", "2025-02-01")) EXPECT_EQ(each.recurring, each.uid == "u");
}

TEST(Occurrences, FollowTheWholeRecurrenceSet) {
  const std::string daily =
      "DTSTART;TZID=Europe/Paris:20250106T090000|DURATION:PT1H|SUMMARY:A|RRULE:FREQ=DAILY;COUNT=6";
  const std::string first =
      "DTSTART;TZID=Europe/Paris:20250106T090000|DURATION:PT1H|SUMMARY:A|RRULE:FREQ=DAILY;COUNT=3";
  // Differs from first in hour, title and count, so the result shows which version was taken.
  const std::string second =
      "DTSTART;TZID=Europe/Paris:20250106T100000|DURATION:PT1H|SUMMARY:B|RRULE:FREQ=DAILY;COUNT=2";
  // Here from is the January day of the replaced occurrence, and to is the day and time of its new
  // start. The 30 minutes set an override apart from the one-hour series.
  const auto moved = [](const std::string& range, const std::string& from, const std::string& to, const char* title) {
    return vevent(
        fmt::format("RECURRENCE-ID;{}TZID=Europe/Paris:202501{}T090000|DTSTART;TZID=Europe/Paris:202501{}|"
                    "DURATION:PT30M|SUMMARY:{}",
                    range, from, to, title));
  };
  // In the second case the override of the 10th moves it to the 9th at 11:00, 22 hours earlier,
  // and the 11th follows to the 10th at 11:00. The override of the 7th governs the 7th and 8th,
  // and shows although EXDATE names the 7th. The 9th has an override of its own, which outweighs
  // the range. In the last case the period of PT0S is not shown.
  const std::vector<std::pair<std::string, std::string>> cases{
      // An override of this and the future occurrences.
      {vevent(daily) + moved("RANGE=THISANDFUTURE;", "08", "08T100000", "B"),
       "06T09:00-10:00 A|07T09:00-10:00 A|08T10:00-10:30 B|09T10:00-10:30 B|10T10:00-10:30 B|11T10:00-10:30 B"},
      {moved("RANGE=THISANDFUTURE;", "10", "09T110000", "C") + vevent(daily + "|EXDATE:20250107T080000Z") +
           moved("", "09", "09T130000", "D") + moved("RANGE=THISANDFUTURE;", "07", "07T080000", "B"),
       "06T09:00-10:00 A|07T08:00-08:30 B|08T08:00-08:30 B|09T11:00-11:30 C|09T13:00-13:30 D|10T11:00-11:30 C"},
      // All-day series, whose exclusions and overrides are read by their dates.
      {vevent("DTSTART;VALUE=DATE:20250106|RRULE:FREQ=WEEKLY;COUNT=3|SUMMARY:A") +
           vevent("RECURRENCE-ID:20250113T000000Z|DTSTART;VALUE=DATE:20250114|SUMMARY:B"),
       "06T00:00-00:00 A|14T00:00-00:00 B|20T00:00-00:00 A"},
      {vevent("DTSTART;VALUE=DATE:20250106|RRULE:FREQ=DAILY;COUNT=3|SUMMARY:A|"
              "EXDATE;TZID=GMT Standard Time:20250107T000000"),
       "06T00:00-00:00 A|08T00:00-00:00 A"},
      // A date excludes the day of a timed series.
      {vevent(daily + "|EXDATE;VALUE=DATE:20250107,20250109"),
       "06T09:00-10:00 A|08T09:00-10:00 A|10T09:00-10:00 A|11T09:00-10:00 A"},
      // UNTIL without Z is in the start's zone; as a date, it lasts the day.
      {vevent("DTSTART;TZID=America/New_York:20250106T200000|SUMMARY:A|RRULE:FREQ=DAILY;UNTIL=20250108T200000"),
       "07T02:00-03:00 A|08T02:00-03:00 A|09T02:00-03:00 A"},
      {vevent("DTSTART:20250106T090000|SUMMARY:A|RRULE:FREQ=DAILY;UNTIL=20250107"),
       "06T09:00-10:00 A|07T09:00-10:00 A"},
      // An UNTIL before the start leaves the start.
      {vevent("DTSTART:20250106T090000|SUMMARY:A|RRULE:FREQ=DAILY;UNTIL=20240101T000000Z"), "06T09:00-10:00 A"},
      // Of two versions of the series, the higher SEQUENCE stands, then the later DTSTAMP, then the last written.
      {vevent("SEQUENCE:2|" + second) + vevent("SEQUENCE:1|" + first), "06T10:00-11:00 B|07T10:00-11:00 B"},
      {vevent("DTSTAMP:20250102T000000Z|" + first) + vevent("DTSTAMP:20250101T000000Z|" + second),
       "06T09:00-10:00 A|07T09:00-10:00 A|08T09:00-10:00 A"},
      {vevent(first) + vevent(second), "06T10:00-11:00 B|07T10:00-11:00 B"},
      // So it is of two versions of one occurrence, however each names it.
      {vevent(first) +
           vevent(
               "RECURRENCE-ID;TZID=Europe/Paris:20250107T090000|SEQUENCE:3|DTSTART;TZID=Europe/Paris:20250107T120000|"
               "DURATION:PT30M|SUMMARY:C") +
           vevent("RECURRENCE-ID:20250107T080000Z|SEQUENCE:2|DTSTART:20250107T150000|SUMMARY:D"),
       "06T09:00-10:00 A|07T12:00-12:30 C|08T09:00-10:00 A"},
      // Two rules: the union of their dates.
      {vevent("DTSTART;TZID=Europe/Paris:20250106T090000|DURATION:PT1H|SUMMARY:A|RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=2|"
              "RRULE:FREQ=WEEKLY;BYDAY=WE;COUNT=2"),
       "06T09:00-10:00 A|08T09:00-10:00 A|13T09:00-10:00 A"},
      // RDATE periods, and an RDATE that is also excluded.
      {vevent("DTSTART:20250106T090000|SUMMARY:A|RDATE;VALUE=PERIOD:20250107T080000Z/PT2H,20250108T080000Z/"
              "20250108T083000Z,20250109T080000Z/PT0S|RDATE:20250110T090000|EXDATE:20250110T090000"),
       "06T09:00-10:00 A|07T09:00-11:00 A|08T09:00-09:30 A"},
  };
  for (const auto& [object, expected] : cases) {
    Texts shown;
    for (const auto& each : expand(vcalendar(object), "2025-01-01", "2025-02-01")) {
      shown.push_back(
          fmt::format("{}-{} {}", each.occurrence_start.substr(8), each.occurrence_end.substr(11), each.title));
    }
    // Sorting keeps the comparison independent of the order in which expand returns the
    // occurrences.
    std::ranges::sort(shown);
    EXPECT_EQ(join(shown, "|"), expected) << object;
  }
}

TEST(Recurrence, JumpsToWhereAWalkFromTheStartWouldArrive) {
  // The fixed seed repeats the same 3,000 rounds in each run, so a failure can be reproduced.
  std::mt19937 random(7);
  const auto below = [&](unsigned limit) { return static_cast<int>(random() % limit); };
  // Several of these rules give nothing in some months or years, such as a 30th in February, so
  // the number of occurrences jumped over cannot be had from the elapsed time alone.
  const std::array frequencies{"DAILY",
                               "DAILY;BYDAY=MO,TU,WE,TH,FR",
                               "WEEKLY",
                               "WEEKLY;BYDAY=SU,WE,TH",
                               "WEEKLY;BYMONTH=1,7",
                               "MONTHLY",
                               "MONTHLY;BYDAY=2TU,-1FR",
                               "MONTHLY;BYMONTHDAY=-3,30",
                               "MONTHLY;BYMONTHDAY=1,-28;BYSETPOS=-1",
                               "YEARLY;BYMONTH=2,5;BYMONTHDAY=28",
                               "MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
                               "YEARLY",
                               "YEARLY;BYMONTH=3;BYDAY=TH",
                               "YEARLY;BYWEEKNO=1,-1;BYDAY=MO"};
  // São Paulo used to change its clocks at midnight and Apia had no 30 December 2011, so starts
  // between 00:30 and 03:30 can meet skipped times in each zone.
  const std::array zones{"Europe/Paris", "America/Sao_Paulo", "Pacific/Apia"};
  for (int round = 0; round < 3000; ++round) {
    // COUNT stays between 0 and 599, below the 1,000 at which a longer one is cut.
    const auto text = fmt::format("FREQ={};INTERVAL={};COUNT={}", frequencies[random() % frequencies.size()],
                                  1 + below(3), below(600));
    const dav::IcalDateTime start{dav::WallClock(1900 + below(112), 1 + below(12), 20 + below(12), below(4), 30),
                                  dav::find_zone(zones[random() % 3]).value(), dav::TimeKind::Local};
    const auto rule = dav::parse_rule(text, start);
    const Seconds end = parse_rfc3339("2050-01-01T00:00:00Z")->seconds;
    // Asked from the start itself, so there is nothing to jump over; this list is the reference.
    auto walked = dav::rule_instants(rule, start, start.instant(), end);
    if (walked.size() < 3) continue;
    // One second after the last occurrence nothing may follow. A jump that failed to deduct the
    // skipped occurrences from COUNT would give more here.
    ASSERT_THAT(dav::rule_instants(rule, start, walked.back() + std::chrono::seconds(1), end), IsEmpty()) << text;
    walked.erase(walked.begin(), walked.end() - 3);
    // Entering at the third from last must give the same three: the jump may neither overshoot an
    // occurrence nor end the count early.
    ASSERT_EQ(dav::rule_instants(rule, start, walked.front(), end), walked) << text << ' ' << start.wall;
  }
}

}  // namespace
}  // namespace velmor::test
