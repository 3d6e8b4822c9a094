/*
 * Takes event forms through validate_event, which yields their times or refuses them with a French
 * message, then writes a new object with event_to_icalendar or edits a stored one with
 * patch_vevent. Many expectations compare the whole resulting text, so whatever the edit leaves
 * alone must come back byte for byte. For a series, the gap between the occurrence the form was
 * opened from and the form's new start is what moves the stored dates.
 */
#include "engine/dav/calendar/event_patch.hpp"
#include "engine/dav/samples.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

using dav::DavEventWrite;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

/// Dates make it an all-day event.
DavEventWrite form(const std::string& start, const std::string& end, std::optional<std::string> shown = {}) {
  // Only the start decides between timed and all-day, so a plain date with a timed end remains an
  // all-day form and is left for validation to refuse.
  return {.uid = "u",
          .title = "Sans titre",
          .start = start,
          .end = end,
          .time_zone = "Europe/Paris",
          .all_day = !start.contains('T'),
          .occurrence_start = std::move(shown)};
}

// Validation comes first because patch_vevent needs the times it yields, so a failure seen through
// this helper may come from either step.
Result<std::string> patch(const std::string& stored, const DavEventWrite& event) {
  VELMOR_TRY(const auto times, dav::validate_event(event));
  return dav::patch_vevent(stored, event, times, paris());
}

TEST(EventForm, IsRefusedWithTheReason) {
  const auto valid = form("2025-01-01T10:00", "2025-01-01T11:00");
  // Changes a single field of a copy of the valid form, so that each refusal has one possible
  // cause.
  const auto with = [&](std::string DavEventWrite::* field, std::string value) {
    auto event = valid;
    event.*field = std::move(value);
    return event;
  };
  // 1023 letters and an "é" make 1024 characters but 1025 bytes in UTF-8, so the title limit
  // counts bytes. In Paris 02:30 does not exist on 31 March 2024 and comes twice on 26 October
  // 2025; both are refused. An all-day end is the day after the last one, so equal dates leave no
  // length.
  const std::vector<std::pair<DavEventWrite, std::string>> cases{
      {with(&DavEventWrite::title, " \u00A0"), "Les informations"},
      {with(&DavEventWrite::title, std::string(1023, 'a') + "é"), "Les informations"},
      {with(&DavEventWrite::location, "a\nb"), "Les informations"},
      {with(&DavEventWrite::memo, std::string(20'001, 'a')), "Les informations"},
      {with(&DavEventWrite::time_zone, "europe/paris"), "Le fuseau horaire"},
      {with(&DavEventWrite::time_zone, "localtime"), "Le fuseau horaire"},
      {with(&DavEventWrite::start, "2025-01-01T10:00:00"), "Début de l’événement"},
      {with(&DavEventWrite::end, "2025-01-01T24:00"), "Fin de l’événement"},
      {with(&DavEventWrite::start, "2024-03-31T02:30"), "Le début tombe"},
      {with(&DavEventWrite::end, "2025-10-26T02:30"), "La fin tombe"},
      {form("2025-02-30", "2025-03-01"), "Date de début"},
      {form("2025-01-01", "2025-01-02T00:00"), "Date de fin"},
      {form("2025-01-01", "2025-01-01"), "La fin de l’événement doit"},
  };
  for (const auto& [event, reason] : cases) {
    EXPECT_THAT(dav::validate_event(event), FailsWith("invalid_configuration", StartsWith(reason)));
  }
  // 1024 bytes is the longest title accepted, against the 1025 refused above.
  EXPECT_TRUE(dav::validate_event(with(&DavEventWrite::title, std::string(1024, 'a'))));
}

// An event without UID is addressed by the URL of its resource, while an empty UID is an identity
// of its own: "" reaches event A and the URL reaches B.
TEST(EventPatch, TellsAnEventOfAnEmptyUidFromOneWithoutUid) {
  const std::string stored =
      vcalendar(crlf("BEGIN:VEVENT|UID:|DTSTART:20250310T090000Z|SUMMARY:A|END:VEVENT|"
                     "BEGIN:VEVENT|DTSTART:20250310T090000Z|SUMMARY:B|END:VEVENT"));
  // 09:00Z is 10:00 in Paris on 10 March, before summer time, so the form repeats the stored start
  // and only the title is an edit.
  auto event = form("2025-03-10T10:00", "2025-03-10T11:00", "2025-03-10T10:00");
  event.resource_id = "https://dav.test/c/e.ics";
  event.title = "A2";
  for (const std::string uid : {"", "https://dav.test/c/e.ics"}) {
    event.uid = uid;
    const auto saved = patch(stored, event);
    ASSERT_THAT(saved, Succeeds());
    // The other keeps its title.
    EXPECT_THAT(*saved, HasSubstr("SUMMARY:A2\r\n")) << uid;
    EXPECT_THAT(*saved, HasSubstr(uid.empty() ? "SUMMARY:B\r\n" : "SUMMARY:A\r\n")) << uid;
  }
}

TEST(NewEvent, IsWrittenInUtcOrAsDates) {
  auto event = form("2025-01-01T10:00", "2025-01-01T11:30");
  event.memo = "a\nb";
  // Captures event by reference, so the second call sees the all-day form assigned in between.
  const auto text = [&] { return dav::event_to_icalendar("x@y", event, dav::validate_event(event).value(), {}); };
  EXPECT_EQ(text(),
            crlf("BEGIN:VCALENDAR|VERSION:2.0|PRODID:-//Velmor Desktop//CalDAV//FR|CALSCALE:GREGORIAN|"
                 "BEGIN:VEVENT|UID:x@y|DTSTAMP:19700101T000000Z|DTSTART:20250101T090000Z|DTEND:20250101T103000Z|"
                 "SUMMARY:Sans titre|LOCATION:|DESCRIPTION:a\\nb|END:VEVENT|END:VCALENDAR"));
  // Dates are written without conversion: midnight of 1 January in Paris is 23:00Z on 31 December,
  // which would name the wrong day.
  event = form("2025-01-01", "2025-01-02");
  EXPECT_THAT(text(), HasSubstr(crlf("DTSTART;VALUE=DATE:20250101|DTEND;VALUE=DATE:20250102")));
}

TEST(EventPatch, ChangesOnlyTheEditedTextWhenSavedFromALaterOccurrence) {
  // The start has 30 seconds, which a form in minutes cannot show. Since the form repeats the
  // 09:00 of the occurrence it was opened from, the times count as unchanged, and the seconds and
  // DURATION survive. The alarm's own SUMMARY and DESCRIPTION must not be taken for the event's.
  const std::string lines =
      "DTSTART;TZID=Europe/Paris:20250106T090030|DURATION:PT1H|RRULE:FREQ=WEEKLY|LOCATION;LANGUAGE=fr:Ici|SUMMARY:{}|"
      "BEGIN:VALARM|DESCRIPTION:Rappel|SUMMARY:Alarme|END:VALARM";
  auto event = form("2025-07-07T09:00", "2025-07-07T10:00", "2025-07-07T09:00");
  event.title = "Après";
  event.location = "Ici";
  EXPECT_THAT(patch(vevent(replace_all(lines, "{}", "Avant")), event),
              SucceedsWith(vevent(replace_all(lines, "{}", "Après"))));
}

TEST(EventPatch, MovesASingleEventToUtcAndDropsItsDuration) {
  // Without a rule, no later occurrence depends on the zone, so 10:00 in Paris can become 09:00Z.
  // The old PT1H has to go, as it would contradict the new DTEND.
  auto event = form("2025-01-07T10:00", "2025-01-07T12:00", "2025-01-06T09:00");
  // The stored UID is folded over two lines: it must be unfolded to match, yet it is written back
  // as it was.
  event.uid = "folded";
  EXPECT_THAT(patch(vevent("DTSTART;TZID=Europe/Paris:20250106T090000|DURATION:PT1H", "fol\r\n ded"), event),
              SucceedsWith(vevent("DTSTART:20250107T090000Z|DTEND:20250107T110000Z", "fol\r\n ded")));
}

TEST(EventPatch, ShiftsASeriesInItsZoneWithAllThatNamesItsOccurrences) {
  // Shared by the texts before and after: the override keeps its own start at 15:00, and only its
  // RECURRENCE-ID follows the series.
  const std::string moved = "DTSTART;TZID=Europe/Paris:20250121T150000|RECURRENCE-ID;TZID=Europe/Paris:";
  const auto stored = vevent(moved + "20250120T090000") +
                      vevent(
                          "DTSTART;TZID=Europe/Paris:20250106T090000|DTEND;TZID=Europe/Paris:20250106T100000|"
                          "RRULE:FREQ=WEEKLY;BYDAY=MO;UNTIL=20250714T070000Z|EXDATE:20250113T080000Z,20250630T070000Z|"
                          "RDATE;VALUE=PERIOD:20250329T080000Z/PT1H");
  // Everything shifts by one day and 1 h 30 on the Paris clock, UTC values included. UNTIL at
  // 07:00Z is 09:00 in summer and becomes 10:30 the next day, 08:30Z. The RDATE crosses into
  // summer time: 29 March 08:00Z is 09:00, and 30 March 10:30 is 08:30Z, only 24 h 30 later.
  EXPECT_THAT(
      patch(stored, form("2025-07-08T10:30", "2025-07-08T12:30", "2025-07-07T09:00")),
      SucceedsWith(vevent(moved + "20250121T103000") +
                   vevent("DTSTART;TZID=Europe/Paris:20250107T103000|DTEND;TZID=Europe/Paris:20250107T123000|"
                          "RRULE:FREQ=WEEKLY;BYDAY=TU;UNTIL=20250715T083000Z|EXDATE:20250114T093000Z,20250701T083000Z|"
                          "RDATE;VALUE=PERIOD:20250330T083000Z/PT1H")));
}

TEST(EventPatch, KeepsTheShapeOfEachKindOfSeries) {
  struct Case {
    std::string before;
    DavEventWrite event;
    std::string after;
  };
  // INTERVAL=2 counts whole weeks, which begin on Monday by default; SU,MO would then fall in two
  // different weeks, so WKST moves to Tuesday with them. When a series changes between dates and
  // times, its UNTIL and EXDATE change form too. In the last case UNTIL is 08:59:59 in Paris on 14
  // July, one second before that day's occurrence, so the last date is 13 July.
  const std::vector<Case> cases{
      // Only the end changes.
      {"DTSTART:20250106T090000|RRULE:FREQ=DAILY|DURATION:PT1H",
       form("2025-07-07T09:00", "2025-07-07T09:15", "2025-07-07T09:00"),
       "DTSTART:20250106T090000|RRULE:FREQ=DAILY|DTEND:20250106T091500"},
      // Without an occurrence, the times are those of the first.
      {"DTSTART:20250106T080000Z|RRULE:FREQ=DAILY|EXDATE:20250107T080000Z",
       form("2025-01-06T11:00", "2025-01-06T12:00"),
       "DTSTART:20250106T100000Z|RRULE:FREQ=DAILY|EXDATE:20250107T100000Z|DTEND:20250106T110000Z"},
      // Saturday and Sunday become Sunday and Monday, and stay one weekend.
      {"DTSTART:20250104|RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=SA,SU",
       form("2025-01-19", "2025-01-20", "2025-01-18T00:00"),
       "DTSTART;VALUE=DATE:20250105|RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,MO;WKST=TU|DTEND;VALUE=DATE:20250106"},
      // A birthday goes to the date asked for, though its first year had a 29 February.
      {"DTSTART:19800228|RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28", form("2025-03-01", "2025-03-02", "2025-02-28"),
       "DTSTART;VALUE=DATE:19800301|RRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=1|DTEND;VALUE=DATE:19800302"},
      // April has no 31st.
      {"DTSTART:20250430|RRULE:FREQ=MONTHLY", form("2025-07-31", "2025-08-01", "2025-07-30T00:00"),
       "DTSTART;VALUE=DATE:20250531|RRULE:FREQ=MONTHLY|DTEND;VALUE=DATE:20250601"},
      {"DTSTART;VALUE=DATE:20250106|RRULE:FREQ=WEEKLY;UNTIL=20250714|EXDATE;VALUE=DATE:20250113",
       form("2025-07-07T09:00", "2025-07-07T10:00", "2025-07-07T00:00"),
       "DTSTART:20250106T090000|RRULE:FREQ=WEEKLY;UNTIL=20250714T090000|EXDATE:20250113T090000|DTEND:20250106T100000"},
      {"DTSTART;TZID=Europe/Paris:20250106T090000|RRULE:FREQ=DAILY;UNTIL=20250714T065959Z|EXDATE:20250113T080000Z",
       form("2025-07-07", "2025-07-08", "2025-07-07T09:00"),
       "DTSTART;VALUE=DATE:20250106|RRULE:FREQ=DAILY;UNTIL=20250713|EXDATE;VALUE=DATE:20250113|"
       "DTEND;VALUE=DATE:20250107"},
  };
  for (const auto& [before, event, after] : cases)
    EXPECT_THAT(patch(vevent(before), event), SucceedsWith(vevent(after)));
}

TEST(EventPatch, ChangesAnOverrideAloneAndOnlyWhenItGaveTheOccurrence) {
  // The RECURRENCE-ID at 08:00Z is the series' 09:00 on 7 January, shown at 15:00 instead.
  const auto moved = vevent("RECURRENCE-ID:20250107T080000Z|DTSTART;TZID=Europe/Paris:20250107T150000");
  const auto series = vevent("DTSTART;TZID=Europe/Paris:20250106T090000|RRULE:FREQ=DAILY;COUNT=3");
  // Of the two events, only the override gives a start at 15:00, so it alone is edited.
  const auto changed = patch(moved + series, form("2025-01-07T16:00", "2025-01-07T17:00", "2025-01-07T15:00")).value();
  EXPECT_THAT(changed, testing::EndsWith(series));
  EXPECT_THAT(starts(changed, "2025-01-01", "2025-02-01"),
              ElementsAre("2025-01-06T09:00", "2025-01-07T16:00", "2025-01-08T09:00"));

  // With no occurrence named, the form speaks for the series: 09:00 on 6 January is its first
  // start, so nothing moves and the title goes to the series.
  auto renamed = form("2025-01-06T09:00", "2025-01-06T10:00");
  renamed.title = "Série";
  EXPECT_THAT(patch(moved + series, renamed), SucceedsWith(testing::AllOf(StartsWith(moved), HasSubstr("Série"))));
}

TEST(EventPatch, MovesASeriesOnlyAsFarAsItsRuleCanSay) {
  const std::string start = "DTSTART;TZID=Europe/Paris:20250114T090000";
  const std::string end = "|DTEND;TZID=Europe/Paris:20250114T";
  // 14 January 2025 is the second Tuesday of its month, but the second Wednesday is the 8th, so
  // turning 2TU into 2WE would not move the series by one day.
  const auto second_tuesday = vevent(start + "|RRULE:FREQ=MONTHLY;BYDAY=2TU");
  // The same days, at another hour.
  EXPECT_THAT(
      patch(second_tuesday, form("2025-02-11T10:00", "2025-02-11T11:00", "2025-02-11T09:00")),
      SucceedsWith(vevent("DTSTART;TZID=Europe/Paris:20250114T100000|RRULE:FREQ=MONTHLY;BYDAY=2TU" + end + "110000")));
  // The second Wednesday is not always the day after the second Tuesday.
  const std::vector<std::pair<std::string, DavEventWrite>> refused{
      {second_tuesday, form("2025-02-12T09:00", "2025-02-12T10:00", "2025-02-11T09:00")},
      {vevent(start + "|RRULE:FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2"),
       form("2025-02-12T09:00", "2025-02-12T10:00", "2025-02-11T09:00")},
      {vevent(start + "|RRULE:FREQ=DAILY;BYMONTH=1"), form("2025-01-16T09:00", "2025-01-16T10:00", "2025-01-15T09:00")},
      {vevent(start + "|RRULE:FREQ=DAILY;BYHOUR=9,17"),
       form("2025-01-15T10:00", "2025-01-15T11:00", "2025-01-15T09:00")},
      // A rule that the program does not follow says nothing of the series' other occurrences.
      {vevent(start + "|RRULE:FREQ=HOURLY;COUNT=3"), form("2025-01-14T10:00", "2025-01-14T11:00")},
  };
  for (const auto& [stored, event] : refused) {
    EXPECT_THAT(patch(stored, event), FailsWith("invalid_configuration", StartsWith("La règle de répétition")))
        << stored;
  }
  // Weekdays move together.
  EXPECT_THAT(patch(vevent("DTSTART:20250106T090000|RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR"),
                    form("2025-01-08T09:00", "2025-01-08T10:00", "2025-01-07T09:00")),
              SucceedsWith(vevent("DTSTART:20250107T090000|RRULE:FREQ=DAILY;BYDAY=TU,WE,TH,FR,SA|"
                                  "DTEND:20250107T100000")));
}

TEST(EventPatch, MovesASeriesInTheZoneThatItsObjectDefines) {
  // The name "Bureau" gets its meaning from this VTIMEZONE, so the offsets must be read from the
  // object itself.
  const std::string zone = crlf(
      "BEGIN:VTIMEZONE|TZID:Bureau|BEGIN:STANDARD|DTSTART:16010101T020000|TZOFFSETFROM:-0400|TZOFFSETTO:-0500|"
      "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11|END:STANDARD|BEGIN:DAYLIGHT|DTSTART:16010101T020000|"
      "TZOFFSETFROM:-0500|TZOFFSETTO:-0400|RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3|END:DAYLIGHT|END:VTIMEZONE");
  const auto series = [&](const std::string& start, const std::string& end) {
    return vcalendar(zone + vevent(fmt::format("DTSTART;TZID=Bureau:20250114T{}|RRULE:FREQ=WEEKLY|"
                                               "DTEND;TZID=Bureau:20250114T{}",
                                               start, end)));
  };
  // 09:00 there is 15:00 in Paris.
  EXPECT_THAT(patch(series("090000", "100000"), form("2025-01-21T16:00", "2025-01-21T17:00", "2025-01-21T15:00")),
              SucceedsWith(series("100000", "110000")));
}

TEST(EventPatch, RefusesWhatItCannotPlace) {
  const auto stored = vevent("DTSTART;TZID=Europe/Paris:20250330T090000|RRULE:FREQ=WEEKLY");
  // 02:30 exists on 6 April, so validation accepts the form. Taking 6 h 30 off the series' start
  // gives 02:30 on 30 March, which Paris skips, and the refusal comes from patch_vevent.
  auto event = form("2025-04-06T02:30", "2025-04-06T04:00", "2025-04-06T09:00");
  // The series would begin in the skipped hour.
  EXPECT_THAT(patch(stored, event), FailsWith("invalid_configuration", StartsWith("Le début tombe")));
  // The series falls on Sundays and 7 April is a Monday, so the form names no occurrence.
  event.occurrence_start = "2025-04-07T09:00";
  EXPECT_THAT(patch(stored, event), FailsWith("dav_conflict"));
  event.occurrence_start.reset();
  // With the occurrence cleared, only the identity can fail: a missing uid finds no event here,
  // and "U" is not "u".
  for (const auto& uid : {std::optional<std::string>(), std::optional<std::string>("U")}) {
    event.uid = uid;
    EXPECT_THAT(patch(stored, event), FailsWith("dav_conflict"));
  }
}

}  // namespace
}  // namespace velmor::test
