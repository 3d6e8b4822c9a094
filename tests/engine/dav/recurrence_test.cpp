/*
 * Expands recurring events and compares the result with lists written out by hand. dates_in wraps
 * the given lines into one event, expands it over a wide window and joins the dates into a single
 * string, so a table row needs only a rule and its expected text; new_york_dates adds the start
 * and the zone. Where a rule cannot be followed the expansion gives the start alone instead of an
 * error, and several tests rest on that. Memory is measured in a child process, which reports
 * through its exit status.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/dav/samples.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;

/// The local dates of the first occurrences of a series, all of them when its rule ends, as "19970902".
std::string dates_in(const std::string& zone_name, const std::string& lines, std::size_t most) {
  // Wide enough for every start in the tables, the earliest being in November 1996. A rule without
  // an end would run on to 2040, which is why the callers pass a maximum.
  const dav::Window window{parse_rfc3339("1996-01-01T00:00:00Z").value(),
                           parse_rfc3339("2040-01-01T00:00:00Z").value()};
  const auto occurrences = dav::expand_calendar_events(
      {"https://dav.test/c/", "https://dav.test/c/e.ics", "\"1\"", vcalendar(vevent(lines))}, "acc-1", {.id = "cal"},
      window, dav::find_zone(zone_name).value());
  Texts dates;
  for (const auto& each : occurrences) {
    if (dates.size() == most) break;
    // The first ten characters are the local date: "1997-09-02T09:00" gives "19970902". Several
    // times on one day give the same date several times.
    dates.push_back(replace_all(each.occurrence_start.substr(0, 10), "-", ""));
  }
  return join(dates, " ");
}

std::string new_york_dates(const std::string& start, const std::string& rule, std::size_t most) {
  return dates_in("America/New_York", fmt::format("DTSTART;TZID=America/New_York:{}T090000|{}", start, rule), most);
}

TEST(Recurrence, GivesTheDatesOfTheStandardsExamples) {
  struct Case {
    std::string start;
    std::string rule;
    std::string dates;
  };
  // Two rows differ only in WKST. From Tuesday 5 August 1997, every second week on TU,SU, a week
  // that begins on Monday still holds Sunday the 10th. If it begins on Sunday, that day belongs to
  // the skipped week and the next date is the 17th. The start is listed even when the rule does
  // not match it, so the row for Friday the 13th has to exclude 2 September.
  const std::vector<Case> cases{
      {"19970902", "RRULE:FREQ=DAILY;COUNT=10",
       "19970902 19970903 19970904 19970905 19970906 19970907 19970908 19970909 19970910 19970911"},
      {"19970902", "RRULE:FREQ=DAILY;INTERVAL=2", "19970902 19970904 19970906 19970908"},
      {"19970902", "RRULE:FREQ=DAILY;INTERVAL=10;COUNT=5", "19970902 19970912 19970922 19971002 19971012"},
      {"19970902", "RRULE:FREQ=WEEKLY;COUNT=10",
       "19970902 19970909 19970916 19970923 19970930 19971007 19971014 19971021 19971028 19971104"},
      {"19970902", "RRULE:FREQ=WEEKLY;INTERVAL=2;WKST=SU", "19970902 19970916 19970930 19971014"},
      {"19970902", "RRULE:FREQ=WEEKLY;UNTIL=19971007T000000Z;WKST=SU;BYDAY=TU,TH",
       "19970902 19970904 19970909 19970911 19970916 19970918 19970923 19970925 19970930 19971002"},
      {"19970901", "RRULE:FREQ=WEEKLY;INTERVAL=2;UNTIL=19971224T000000Z;WKST=SU;BYDAY=MO,WE,FR",
       "19970901 19970903 19970905 19970915 19970917 19970919 19970929 19971001 19971003 19971013 19971015 19971017 "
       "19971027 19971029 19971031 19971110 19971112 19971114 19971124 19971126 19971128 19971208 19971210 19971212 "
       "19971222"},
      {"19970902", "RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=8;WKST=SU;BYDAY=TU,TH",
       "19970902 19970904 19970916 19970918 19970930 19971002 19971014 19971016"},
      {"19970905", "RRULE:FREQ=MONTHLY;COUNT=10;BYDAY=1FR",
       "19970905 19971003 19971107 19971205 19980102 19980206 19980306 19980403 19980501 19980605"},
      {"19970905", "RRULE:FREQ=MONTHLY;UNTIL=19971224T000000Z;BYDAY=1FR", "19970905 19971003 19971107 19971205"},
      {"19970907", "RRULE:FREQ=MONTHLY;INTERVAL=2;COUNT=10;BYDAY=1SU,-1SU",
       "19970907 19970928 19971102 19971130 19980104 19980125 19980301 19980329 19980503 19980531"},
      {"19970922", "RRULE:FREQ=MONTHLY;COUNT=6;BYDAY=-2MO", "19970922 19971020 19971117 19971222 19980119 19980216"},
      {"19970928", "RRULE:FREQ=MONTHLY;BYMONTHDAY=-3", "19970928 19971029 19971128 19971229 19980129 19980226"},
      {"19970902", "RRULE:FREQ=MONTHLY;COUNT=10;BYMONTHDAY=2,15",
       "19970902 19970915 19971002 19971015 19971102 19971115 19971202 19971215 19980102 19980115"},
      {"19970930", "RRULE:FREQ=MONTHLY;COUNT=10;BYMONTHDAY=1,-1",
       "19970930 19971001 19971031 19971101 19971130 19971201 19971231 19980101 19980131 19980201"},
      {"19970910", "RRULE:FREQ=MONTHLY;INTERVAL=18;COUNT=10;BYMONTHDAY=10,11,12,13,14,15",
       "19970910 19970911 19970912 19970913 19970914 19970915 19990310 19990311 19990312 19990313"},
      {"19970902", "RRULE:FREQ=MONTHLY;INTERVAL=2;BYDAY=TU",
       "19970902 19970909 19970916 19970923 19970930 19971104 19971111 19971118 19971125 19980106 19980113"},
      {"19970610", "RRULE:FREQ=YEARLY;COUNT=10;BYMONTH=6,7",
       "19970610 19970710 19980610 19980710 19990610 19990710 20000610 20000710 20010610 20010710"},
      {"19970310", "RRULE:FREQ=YEARLY;INTERVAL=2;COUNT=10;BYMONTH=1,2,3",
       "19970310 19990110 19990210 19990310 20010110 20010210 20010310 20030110 20030210 20030310"},
      {"19970101", "RRULE:FREQ=YEARLY;INTERVAL=3;COUNT=10;BYYEARDAY=1,100,200",
       "19970101 19970410 19970719 20000101 20000409 20000718 20030101 20030410 20030719 20060101"},
      {"19970519", "RRULE:FREQ=YEARLY;BYDAY=20MO", "19970519 19980518 19990517"},
      {"19970512", "RRULE:FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO", "19970512 19980511 19990517"},
      {"19970313", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=TH",
       "19970313 19970320 19970327 19980305 19980312 19980319 19980326 19990304 19990311 19990318 19990325"},
      {"19970605", "RRULE:FREQ=YEARLY;BYDAY=TH;BYMONTH=6,7,8",
       "19970605 19970612 19970619 19970626 19970703 19970710 19970717 19970724 19970731 19970807 19970814 19970821 "
       "19970828 19980604"},
      {"19970902", "EXDATE;TZID=America/New_York:19970902T090000|RRULE:FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13",
       "19980213 19980313 19981113 19990813 20001013"},
      {"19970913", "RRULE:FREQ=MONTHLY;BYDAY=SA;BYMONTHDAY=7,8,9,10,11,12,13",
       "19970913 19971011 19971108 19971213 19980110 19980207 19980307 19980411 19980509 19980613"},
      {"19961105", "RRULE:FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=TU;BYMONTHDAY=2,3,4,5,6,7,8",
       "19961105 20001107 20041102"},
      {"19970904", "RRULE:FREQ=MONTHLY;COUNT=3;BYDAY=TU,WE,TH;BYSETPOS=3", "19970904 19971007 19971106"},
      {"19970929", "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-2",
       "19970929 19971030 19971127 19971230 19980129 19980226 19980330"},
      {"19970805", "RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=MO", "19970805 19970810 19970819 19970824"},
      {"19970805", "RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=SU", "19970805 19970817 19970819 19970831"},
      {"20070115", "RRULE:FREQ=MONTHLY;BYMONTHDAY=15,30;COUNT=5", "20070115 20070130 20070215 20070315 20070330"},
  };
  for (const auto& [start, rule, dates] : cases) {
    // A rule with an end gets room for 1000 dates, so that one too many would show. An endless one
    // is cut to the length of the expected list.
    const std::size_t most = rule.contains("COUNT") || rule.contains("UNTIL") ? 1000 : split(dates, " ").size();
    EXPECT_EQ(new_york_dates(start, rule, most), dates) << rule;
  }

  // Those too long to write out.
  const auto january = [](const std::string& rule) {
    const std::string text = new_york_dates("19980101", rule, 1000);
    const auto dates = split(text, " ");
    return fmt::format("{} {} {}", dates.size(), dates.front(), dates.back());
  };
  // 93 is three Januaries of 31 days. 14:00 UTC is 09:00 in New York in winter, so the last
  // occurrence falls exactly on UNTIL and still counts.
  EXPECT_EQ(january("RRULE:FREQ=YEARLY;UNTIL=20000131T140000Z;BYMONTH=1;BYDAY=SU,MO,TU,WE,TH,FR,SA"),
            "93 19980101 20000131");
  EXPECT_EQ(january("RRULE:FREQ=DAILY;UNTIL=20000131T140000Z;BYMONTH=1"), "93 19980101 20000131");
  // UNTIL lies before the start, which remains alone.
  EXPECT_EQ(january("RRULE:FREQ=DAILY;UNTIL=19971224T000000Z"), "1 19980101 19980101");
  const std::string text = new_york_dates("19970902", "RRULE:FREQ=DAILY;UNTIL=19971224T000000Z", 1000);
  const auto daily = split(text, " ");
  // Midnight UTC on 24 December is 19:00 on the 23rd in New York, so the 23rd is the last day: 29
  // + 31 + 30 + 23 = 113.
  EXPECT_EQ(fmt::format("{} {}", daily.size(), daily.back()), "113 19971223");
}

TEST(Recurrence, MendsWhatOtherProgramsWriteAndTheOldReadingGotWrong) {
  // The first eight characters of a row are the start date. A date that a month or year lacks is
  // skipped, not moved: 29 February returns in 2028, and 30 February leaves the start alone. Day
  // -306 is day 61 of the 366 in 2024 and day 60 of the 365 in 2025, 1 March both times.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"20250114|RRULE:FREQ=MONTHLY;BYDAY=2TU", "20250114 20250211 20250311 20250408"},
      {"20250905|RRULE:FREQ=MONTHLY;BYDAY=1FR", "20250905 20251003 20251107 20251205"},
      {"20250103|RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR", "20250103 20250106 20250107 20250108 20250109 20250110"},
      {"20250306|RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=TH", "20250306 20250313 20250320 20250327 20260305"},
      {"20250129|RRULE:FREQ=MONTHLY;BYMONTHDAY=-3", "20250129 20250226 20250329 20250428"},
      {"20250102|RRULE:FREQ=MONTHLY;BYMONTHDAY=2,15", "20250102 20250115 20250202 20250215"},
      {"20250130|RRULE:FREQ=DAILY;BYMONTH=1", "20250130 20250131 20260101 20260102"},
      {"20250131|RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "20250131 20250228 20250331 20250430"},
      // Week 1 of 2026 begins on 29 December 2025.
      {"20250101|RRULE:FREQ=YEARLY;BYWEEKNO=1;BYDAY=MO", "20250101 20251229 20270104 20280103"},
      {"20250130|RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", "20250130"},
      {"20240229|RRULE:FREQ=YEARLY", "20240229 20280229 20320229"},
      {"20240229|RRULE:FREQ=YEARLY;BYYEARDAY=-306", "20240229 20240301 20250301"},
  };
  for (const auto& [lines, dates] : cases) {
    EXPECT_EQ(dates_in("Europe/Paris", "DTSTART;TZID=Europe/Paris:" + lines.substr(0, 8) + "T090000" + lines.substr(8),
                       split(dates, " ").size()),
              dates)
        << lines;
  }
}

std::string numbers(int from, int to) {
  Texts all;
  for (int number = from; number <= to; ++number) all.push_back(std::to_string(number));
  return join(all, ",");
}

// All the lists are full, so a year of 365 days has 525,600 matching times, and sixty times as
// many with the seconds below. That constant is built from this one and has to come after it.
const std::string kEveryMinute = fmt::format("FREQ=YEARLY;BYMONTH={};BYMONTHDAY={};BYHOUR={};BYMINUTE={}",
                                             numbers(1, 12), numbers(1, 31), numbers(0, 23), numbers(0, 59));
const std::string kEverySecond = kEveryMinute + ";BYSECOND=" + numbers(0, 59);

TEST(Recurrence, FollowsARunawayRuleWithinAFewMegabytes) {
  // Linux gives this figure in kilobytes. It is a peak and does not fall when memory is released.
  const auto peak_kilobytes = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  const long before = peak_kilobytes();
  // The child gives the two rules a peak of their own. It begins as a copy of this process, so its
  // limit is the peak reached here plus 32 MiB.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    for (const std::string* rule : {&kEverySecond, &kEveryMinute}) {
      // A failed check in the child would not reach the parent, so the exit status carries the
      // result. _exit ends the child at once; otherwise it would go on to run the remaining tests
      // and flush output inherited from the parent.
      if (starts(vevent("DTSTART:20250102T090000|RRULE:" + *rule), "2025-01-01", "2026-01-01").size() != 1) _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(child, &status, 0, &usage), child);
  // A child killed by a signal has no exit status, so both parts are needed.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_LT(usage.ru_maxrss, before + 32 * 1024);
}

// The last check shows the other side. The start at 09:00 is not one of the rule's times, 09:30
// and 17:30, yet it is listed and counts as the first of the five.
TEST(Recurrence, GivesTheStartAloneForWhatItCannotFollow) {
  // The rules fail in different ways: a frequency finer than a day, a number out of range, parts
  // that do not go together, an unknown part, a missing value, lower case, no frequency. Every
  // second has 86,400 times a day, more than the 1440 minutes; every minute has just 1440 and
  // fails on its total for the year.
  const std::vector<std::string> rules{
      "FREQ=HOURLY;INTERVAL=3;UNTIL=20250102T170000Z",
      "FREQ=MINUTELY;INTERVAL=15;COUNT=6",
      "FREQ=SECONDLY",
      "FREQ=DAILY;BYHOUR=25",
      "FREQ=MONTHLY;BYMONTHDAY=32",
      "FREQ=MONTHLY;BYDAY=0MO",
      "FREQ=WEEKLY;BYDAY=1MO",
      "FREQ=WEEKLY;BYMONTHDAY=3",
      "FREQ=MONTHLY;BYYEARDAY=3",
      "FREQ=YEARLY;BYWEEKNO=3;BYDAY=1MO",
      "FREQ=YEARLY;RSCALE=GREGORIAN;SKIP=FORWARD",
      "FREQ=DAILY;COLOUR=RED",
      "FREQ=DAILY;INTERVAL=",
      "freq=daily",
      "COUNT=3",
      // Past the bounds: more times than minutes in a day, or more in a year than an expansion may hold.
      kEverySecond,
      kEveryMinute,
  };
  for (const auto& rule : rules) {
    // Repeated dates are kept, so an hourly rule that was followed would give 20250102 more than
    // once and fail.
    EXPECT_EQ(dates_in("Europe/Paris", "DTSTART:20250102T090000|RRULE:" + rule, 10), "20250102") << rule;
  }
  // A time of day is followed.
  EXPECT_THAT(
      starts(vevent("DTSTART:20250102T090000|RRULE:FREQ=DAILY;COUNT=5;BYHOUR=9,17;BYMINUTE=30"), "2025-01-01",
             "2025-02-01"),
      ElementsAre("2025-01-02T09:00", "2025-01-02T09:30", "2025-01-02T17:30", "2025-01-03T09:30", "2025-01-03T17:30"));
}

}  // namespace
}  // namespace velmor::test
