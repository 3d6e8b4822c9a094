#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <functional>

#include <fmt/chrono.h>

#include "engine/dav/calendar/recurrence.hpp"
#include "engine/dav/remote_dav.hpp"
#include "engine/dav/samples.hpp"
#include "support/driver.hpp"
#include "support/matchers.hpp"
#include "support/process.hpp"
#include "support/servers.hpp"
#include "support/temp_dir.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::string kUserFolder = fmt::format("/{}/", Servers::kUser);

/// A week from Monday to Monday, in UTC.
Json week_of(std::chrono::sys_days monday) {
  return {{"start", fmt::format("{:%F}T00:00:00Z", monday)},
          {"end", fmt::format("{:%F}T00:00:00Z", monday + std::chrono::days(7))}};
}

std::string shown_event(std::string_view title, std::string_view start, std::string_view end) {
  return fmt::format("{} {} – {}", title, start, end);
}

/// What the agenda shows of an account's events.
Texts agenda(const Json& snapshot, const std::string& account_id) {
  Texts shown;
  for (const Json& event : snapshot["events"]) {
    if (event["accountId"] != account_id) continue;
    shown.push_back(shown_event(event["title"].get<std::string>(), event["occurrenceStart"].get<std::string>(),
                                event["occurrenceEnd"].get<std::string>()));
  }
  std::ranges::sort(shown);
  return shown;
}

Texts column_of(const Json& rows, const std::string& key) {
  Texts values;
  for (const Json& row : rows) values.push_back(row.at(key));
  return values;
}

/// One DAV server, the account that the program has on it, and another client that changes its calendar.
struct DavServer {
  DavServer(TestProgram& program, std::vector<std::string> options, std::string folder)
      : servers(std::move(options)), calendar(std::move(folder)) {
    account.caldav.enabled = true;
    id = program.seed_account(account);
  }

  RemoteDav remote() const { return {account.caldav.base_url, Servers::kUser, kUserFolder}; }

  void put(const std::string& name, const std::string& body) const { remote().send("PUT", calendar + name, body); }

  /// The requests that the server heard since the last call.
  Texts requests() const {
    const std::string log = servers.value("DAV_LOG");
    std::ifstream file(log);
    Texts lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    std::ofstream{log, std::ios::trunc};
    return lines;
  }

  Servers servers;
  NewAccount account = servers.account();
  /// Inside the user's folder.
  std::string calendar;
  std::string id;
};

class Xandikos : public testing::Test {
 protected:
  Json sync(const Json& window) {
    Json arguments = window;
    arguments.update({{"accountId", server.id}, {"syncCalendars", true}, {"syncContacts", false}});
    return program.ok("dav_sync", arguments);
  }

  TestProgram program;
  // Xandikos makes this calendar for the user, and it serves no one else.
  DavServer server{program, {"--only", "dav", "--xandikos"}, "calendars/calendar/"};
};

TEST_F(Xandikos, KeepsASeriesInTheWeeksAfterItsFirstAndAsksNoMoreOfACompleteListing) {
  using namespace std::chrono;
  server.put("point.ics", vcalendar(vevent("DTSTART:20250303T080000Z|DURATION:PT1H|RRULE:FREQ=WEEKLY;COUNT=6|"
                                           "SUMMARY:Point")));
  const auto first = week_of(sys_days(2025y / March / 3));
  const auto second = week_of(sys_days(2025y / March / 10));
  EXPECT_THAT(agenda(sync(first), server.id), ElementsAre("Point 2025-03-03T09:00 – 2025-03-03T10:00"));
  server.requests();

  // Its listing names the event of the week: one request for the homes, then one for each collection.
  EXPECT_THAT(agenda(sync(first), server.id), ElementsAre("Point 2025-03-03T09:00 – 2025-03-03T10:00"));
  const std::string home = "/alice%40test.invalid/calendars/";
  const Texts discovery{"PROPFIND /", "PROPFIND /alice%40test.invalid/", "PROPFIND " + home};
  EXPECT_THAT(server.requests(), ElementsAre(discovery[0], discovery[1], discovery[2], "REPORT " + home + "calendar/"));

  // It leaves the series out of the next week, whose cached event stays: nothing changed since all was listed.
  const Json next = sync(second);
  EXPECT_THAT(next["errors"], IsEmpty());
  ASSERT_THAT(agenda(next, server.id), ElementsAre("Point 2025-03-10T09:00 – 2025-03-10T10:00"));
  EXPECT_THAT(server.requests(), ElementsAre(discovery[0], discovery[1], discovery[2], "REPORT " + home + "calendar/"));

  // Deleted elsewhere, then here: it is gone, and the user's deletion is done.
  server.remote().send("DELETE", server.calendar + "point.ics");
  ASSERT_THAT(program.call("dav_event_delete", next["events"][0]), SucceedsWith(nullptr));
  Json cached = first;
  cached["accountId"] = server.id;
  EXPECT_THAT(program.ok("dav_cached", cached)["events"], IsEmpty());
  server.put("autre.ics",
             vcalendar(vevent("DTSTART:20250303T100000Z|DURATION:PT1H|RRULE:FREQ=WEEKLY|SUMMARY:Autre", "autre")));
  sync(first);
  server.remote().send("DELETE", server.calendar + "autre.ics");
  EXPECT_THAT(agenda(sync(second), server.id), IsEmpty());
}

TEST_F(Xandikos, BringsInASeriesBegunAYearBeforeTheFirstWindowAndListsAgainOnlyAfterAChange) {
  using namespace std::chrono;
  // Its query names this series in no week after its first.
  server.put("point.ics", vcalendar(vevent("DTSTART:20240304T080000Z|DURATION:PT1H|RRULE:FREQ=WEEKLY|SUMMARY:Point")));
  const auto week = week_of(sys_days(2025y / March / 3));
  const Json first = sync(week);
  EXPECT_THAT(first["errors"], IsEmpty());
  EXPECT_THAT(agenda(first, server.id), ElementsAre("Point 2025-03-03T09:00 – 2025-03-03T10:00"));
  server.requests();

  const std::string calendar = "/alice%40test.invalid/calendars/calendar/";
  const auto asked_of_calendar = [&] {
    Texts asked;
    for (const std::string& request : server.requests()) {
      if (request.ends_with(' ' + calendar)) asked.push_back(request.substr(0, request.find(' ')));
    }
    return asked;
  };
  EXPECT_THAT(agenda(sync(week), server.id), ElementsAre("Point 2025-03-03T09:00 – 2025-03-03T10:00"));
  EXPECT_THAT(asked_of_calendar(), ElementsAre("REPORT"));

  // Another event, far from the window, changes the calendar's tag: its members are listed, and the new one fetched.
  server.put("plus-tard.ics", vcalendar(vevent("DTSTART:20251103T080000Z|SUMMARY:Plus tard", "plus-tard")));
  EXPECT_THAT(agenda(sync(week), server.id), ElementsAre("Point 2025-03-03T09:00 – 2025-03-03T10:00"));
  EXPECT_THAT(asked_of_calendar(), ElementsAre("PROPFIND", "REPORT"));
  EXPECT_THAT(
      agenda(sync(week_of(sys_days(2025y / November / 3))), server.id),
      ElementsAre("Plus tard 2025-11-03T09:00 – 2025-11-03T10:00", "Point 2025-11-03T09:00 – 2025-11-03T10:00"));
  EXPECT_THAT(asked_of_calendar(), ElementsAre("REPORT"));
}

/// Cards as phones export them, on a server that keeps them as they are.
TEST(XandikosCards, ShowAVcardTwoAndACardWithoutANameAndSaveAFieldOfEachLeavingTheirOtherLinesAsTheyCame) {
  TestProgram program;
  Servers servers{{"--only", "dav", "--xandikos"}};
  NewAccount account = servers.account();
  account.carddav.enabled = true;
  const std::string id = program.seed_account(account);
  RemoteDav remote{account.carddav.base_url, Servers::kUser, kUserFolder};
  const std::string nameless = vcard("UID:anonyme|EMAIL;TYPE=INTERNET:anonyme@x.fr");
  remote.send("PUT", "contacts/addressbook/jose.vcf", kVersionTwoCard);
  remote.send("PUT", "contacts/addressbook/anonyme.vcf", nameless);

  const Json period{{"accountId", id},
                    {"start", "2025-01-01T00:00:00Z"},
                    {"end", "2025-01-02T00:00:00Z"},
                    {"syncCalendars", false},
                    {"syncContacts", true}};
  const auto contacts = [&] { return program.ok("dav_sync", period)["contacts"]; };
  const Json shown = contacts();
  ASSERT_EQ(shown.size(), 2U);
  const Json& anonymous = shown[0];
  Json jose = shown[1];
  EXPECT_EQ(anonymous["displayName"], "");
  EXPECT_EQ(jose["displayName"], "Ñ Ñ Ñ");
  EXPECT_EQ(jose["phones"][0]["label"], "HOME");
  EXPECT_EQ(jose["phones"][1]["label"], "WORK,VOICE");
  EXPECT_EQ(jose["emails"][0]["label"], "INTERNET");
  EXPECT_EQ(jose["emails"][0]["primary"], true);

  const auto save = [&](Json contact, const std::string& title) {
    for (const char* key : {"organization", "title", "note"}) {
      if (contact[key].is_null()) contact.erase(key);
    }
    contact["title"] = title;
    return program.call("dav_contact_save", {{"accountId", id}, {"contact", contact}});
  };
  EXPECT_THAT(save(jose, "Chef"), Succeeds());
  EXPECT_EQ(remote.send("GET", "contacts/addressbook/jose.vcf"),
            replace_all(kVersionTwoCard, "END:VCARD", "TITLE:Chef\r\nEND:VCARD"));
  EXPECT_THAT(save(anonymous, "Chef"), Succeeds());
  EXPECT_EQ(remote.send("GET", "contacts/addressbook/anonyme.vcf"),
            replace_all(nameless, "END:VCARD", "N:;;;;\r\nTITLE:Chef\r\nEND:VCARD"));
  EXPECT_THAT(column_of(contacts(), "title"), ElementsAre("Chef", "Chef"));
}

/// An event at midnight UTC on 1 January 2025 with `lines` after its start.
std::string event_with(const std::string& lines) {
  return crlf(
             "BEGIN:VCALENDAR|VERSION:2.0|PRODID:test|BEGIN:VEVENT|UID:minutes|DTSTART:20250101T000000Z|"
             "DURATION:PT1M|SUMMARY:Chaque minute") +
         lines + crlf("END:VEVENT|END:VCALENDAR");
}

/// `count` lines, each made by `line` of its number from 1.
std::string numbered_lines(int count, const std::function<std::string(int)>& line) {
  std::string lines;
  for (int number = 1; number <= count; ++number) lines.append(line(number)).append("\r\n");
  return lines;
}

/// A calendar object of millions of dates or lines, and how many of its events a sync of all time lists.
struct LargeObject {
  std::string name;
  std::function<std::string()> body;
  std::size_t events;
};

const Seconds kNewYear2025{std::chrono::seconds(1'735'689'600)};

const LargeObject kLargeObjects[] = {
    // 17 MB of exclusions in one line: the start alone is left.
    {"OneLineOfAMillionExclusions", [] { return added_dates(kNewYear2025, std::chrono::minutes(1), 10, 1'000'000); },
     1},
    // 24 MB of extra dates, one a line: as many as a rule may give, beside the start.
    {"AMillionLinesOfExtraDates",
     [] {
       return event_with(numbered_lines(1'000'000, [](int minute) {
         return "RDATE:" + dav::dav_utc_stamp(kNewYear2025 + std::chrono::minutes(minute));
       }));
     },
     dav::kMaxInstants + 1},
    // 21 MB of lines that say nothing, beside an alarm or not.
    {"ThreeMillionLines", [] { return event_with(numbered_lines(3'000'000, [](int) { return "X-A:1"; })); }, 1},
    {"ThreeMillionLinesBesideAnAlarm",
     [] {
       return event_with(numbered_lines(3'000'000, [](int) { return "X-A:1"; }) +
                         crlf("BEGIN:VALARM|ACTION:DISPLAY|TRIGGER:-PT5M|DESCRIPTION:Rappel|END:VALARM"));
     },
     1},
};

class XandikosLargeEvent : public testing::TestWithParam<LargeObject> {};

TEST_P(XandikosLargeEvent, IsListedInLittleMemory) {
  const std::string body = GetParam().body();
  // The core in a process of its own, as the program runs it, which nothing else has made grow. It adds an account
  // only once it has logged in to its mail.
  TestProgram program;
  const DavServer server{program, {"--xandikos"}, "calendars/calendar/"};
  server.put("large.ics", body);
  const TempDir profile;
  Driver core(profile.path());
  core.ok("mail_watch_configure", {{"mode", "manual"}});
  const Json period{{"accountId", core.add_account(server.account)},
                    {"start", "1970-01-01T00:00:00Z"},
                    {"end", "2040-01-01T00:00:00Z"},
                    {"syncCalendars", true},
                    {"syncContacts", false}};
  const auto started = std::chrono::steady_clock::now();
  const Json snapshot = core.ok("dav_sync", period);
  const std::chrono::duration<double> time = std::chrono::steady_clock::now() - started;
  EXPECT_THAT(snapshot["errors"], IsEmpty());
  EXPECT_EQ(snapshot["events"].size(), GetParam().events);
  const long peak_kilobytes = peak_kilobytes_of(core.id());
  EXPECT_EQ(core.quit(), 0);
  expect_listed_within_bounds(body.size(), time, peak_kilobytes);
}

INSTANTIATE_TEST_SUITE_P(OfMillionsOfDatesOrLines, XandikosLargeEvent, testing::ValuesIn(kLargeObjects),
                         [](const testing::TestParamInfo<LargeObject>& object) { return object.param.name; });

TEST_F(Xandikos, ShowTheExtraDatesOfEachPeriodThatTheExclusionsLeave) {
  using namespace std::chrono;
  // Hourly from July 2015: those of December 2026 come after the first hundred thousand.
  server.put("dates.ics", added_dates(sys_days(2015y / July / 1), hours(1), 150'000));
  const Json december{{"start", "2026-12-01T00:00:00Z"}, {"end", "2027-01-01T00:00:00Z"}};
  EXPECT_EQ(sync(december)["events"].size(), 31U * 24);
  // The earliest ten thousand of twenty thousand are excluded: the others show, after the start.
  server.put("dates.ics", every_minute(20'000, 10'000));
  const Json year{{"start", "2025-01-01T00:00:00Z"}, {"end", "2026-01-01T00:00:00Z"}};
  const Json events = sync(year)["events"];
  ASSERT_EQ(events.size(), dav::kMaxInstants + 1);
  EXPECT_EQ(events[1]["occurrenceStart"], "2025-01-07T23:41");
}

/// Each card is saved with a new title, and reads back as it read before, from what the server keeps.
TEST(XandikosCards, GiveBackEveryShapeOfLineThatASaveLeavesSoThatTheCardReadsTheSame) {
  TestProgram program;
  Servers servers{{"--only", "dav", "--xandikos"}};
  NewAccount account = servers.account();
  account.carddav.enabled = true;
  const std::string id = program.seed_account(account);
  RemoteDav remote{account.carddav.base_url, Servers::kUser, kUserFolder};
  const auto path = [](std::size_t number) { return fmt::format("contacts/addressbook/{:02}.vcf", number); };
  for (std::size_t number = 0; number < kCardLineShapes.size(); ++number) {
    remote.send("PUT", path(number), kCardLineShapes[number]);
  }
  const Json period{{"accountId", id},
                    {"start", "2025-01-01T00:00:00Z"},
                    {"end", "2025-01-02T00:00:00Z"},
                    {"syncCalendars", false},
                    {"syncContacts", true}};
  const auto contacts = [&] {
    Json shown = program.ok("dav_sync", period)["contacts"];
    EXPECT_EQ(shown.size(), kCardLineShapes.size());
    return shown;
  };
  const auto read = [](Json shown) {
    for (Json& contact : shown) {
      contact.erase("etag");
      contact["title"] = nullptr;
    }
    return shown;
  };
  const Json before = contacts();
  const Json& last = before.back();
  EXPECT_EQ(last["lastName"], "Müller");
  EXPECT_EQ(last["phones"][0]["label"], "HOME,FAX");
  for (Json contact : before) {
    for (const char* key : {"organization", "title", "note"}) {
      if (contact[key].is_null()) contact.erase(key);
    }
    contact["title"] = "Chef";
    EXPECT_THAT(program.call("dav_contact_save", {{"accountId", id}, {"contact", contact}}), Succeeds());
  }
  const auto without_title = [](std::string text) {
    for (const std::string_view title : {"TITLE:Avant\r\n", "TITLE:Chef\r\n"}) text = replace_all(text, title, "");
    // Nor the empty lines, of which a save adds one where a new line follows a value that the card's end ended: what
    // they do shows in the reading.
    return replace_all(text, "\r\n\r\n", "\r\n");
  };
  for (std::size_t number = 0; number < kCardLineShapes.size(); ++number) {
    EXPECT_EQ(without_title(remote.send("GET", path(number))), without_title(with_crlf(kCardLineShapes[number])));
  }
  const Json after = contacts();
  for (const Json& contact : after) EXPECT_EQ(contact["title"], "Chef") << contact;
  EXPECT_EQ(read(after), read(before));
}

/// Each server's answer to an address that names nothing.
TEST(DavAddress, ThatNamesNothingIsAnErrorThatSaysSo) {
  for (const auto& options : {std::vector<std::string>{"--only", "dav"}, {"--only", "dav", "--xandikos"}}) {
    TestProgram program;
    Servers servers(options);
    NewAccount account = servers.account();
    account.caldav.base_url = account.carddav.base_url = account.caldav.base_url + kUserFolder.substr(1) + "nulle/";
    account.caldav.enabled = account.carddav.enabled = true;
    const Json snapshot = program.ok("dav_sync", {{"accountId", program.seed_account(account)},
                                                  {"start", "2025-03-01T00:00:00Z"},
                                                  {"end", "2025-04-01T00:00:00Z"},
                                                  {"syncCalendars", true},
                                                  {"syncContacts", true}});
    const std::string nowhere = "Le serveur DAV n’a rien trouvé à l’adresse " + account.caldav.base_url;
    EXPECT_THAT(snapshot["errors"], ElementsAre(nowhere + " : aucun agenda, ni dossier d’agendas.",
                                                nowhere + " : aucun carnet d’adresses, ni dossier de carnets."))
        << options.back();
  }
}

/// Calendars whose rules every server reads, and whose time-range filters some servers still get wrong.
const std::vector<std::pair<std::string, std::string>> kCalendar{
    {"hebdo.ics", vevent("DTSTART:20250106T080000Z|DTEND:20250106T090000Z|RRULE:FREQ=WEEKLY;UNTIL=20251231T000000Z|"
                         "EXDATE:20250217T080000Z,20250414T080000Z|SUMMARY:Hebdo",
                         "hebdo")},
    {"anniversaire.ics", vevent("DTSTART;VALUE=DATE:19900412|DTEND;VALUE=DATE:19900413|RRULE:FREQ=YEARLY|"
                                "SUMMARY:Anniversaire",
                                "anniversaire")},
    {"comite.ics", vevent("DTSTART:20250115T140000Z|DURATION:PT1H|RDATE:20250320T140000Z,20250611T140000Z|"
                          "RDATE:20251105T140000Z|SUMMARY:Comité",
                          "comite")},
    {"dejeuner.ics", vevent("DTSTART:20250505T120000Z|DTEND:20250505T130000Z|EXDATE:20250506T120000Z|"
                            "SUMMARY:Déjeuner",
                            "dejeuner")},
    // Sunday evening in UTC, but Monday in the machine's zone.
    {"flottant.ics", vevent("DTSTART:20250317T003000|DTEND:20250317T005500|SUMMARY:Flottant", "flottant")},
    {"simple.ics", vevent("DTSTART:20250707T090000Z|DTEND:20250707T100000Z|SUMMARY:Simple", "simple")},
};

TEST(DavServers, GiveTheSameAgendaInEveryWeekOfAYear) {
  using namespace std::chrono;
  TestProgram program;
  const DavServer radicale(program, {"--only", "dav"}, "travail/");
  const DavServer xandikos(program, {"--only", "dav", "--xandikos"}, "calendars/calendar/");
  const std::array servers{&radicale, &xandikos};
  const auto sync = [&](const DavServer& server, const Json& window) {
    Json arguments = window;
    arguments.update({{"accountId", server.id}, {"syncCalendars", true}, {"syncContacts", false}});
    const Json snapshot = program.ok("dav_sync", arguments);
    EXPECT_THAT(snapshot["errors"], IsEmpty());
    return agenda(snapshot, server.id);
  };
  servers[0]->remote().send("MKCALENDAR", servers[0]->calendar);
  // Radicale's query never names the lunch, which has an EXDATE and no RRULE, nor Xandikos's a series after its first
  // week: they come in with the calendar's members, in the first week's sync.
  for (const DavServer* server : servers) {
    for (const auto& [name, event] : kCalendar) server->put(name, vcalendar(event));
  }

  std::size_t shown = 0;
  for (sys_days monday = 2024y / December / 30; monday < sys_days(2025y / December / 29); monday += days(7)) {
    Texts expected;
    for (const auto& [name, event] : kCalendar) {
      for (const auto& occurrence :
           expand(vcalendar(event), fmt::format("{:%F}", monday), fmt::format("{:%F}", monday + days(7)))) {
        expected.push_back(shown_event(occurrence.title, occurrence.occurrence_start, occurrence.occurrence_end));
      }
    }
    std::ranges::sort(expected);
    shown += expected.size();
    const Json week = week_of(monday);
    EXPECT_EQ(sync(radicale, week), expected) << "Radicale, " << week["start"];
    EXPECT_EQ(sync(xandikos, week), expected) << "Xandikos, " << week["start"];
  }
  EXPECT_EQ(shown, 49U + 1 + 4 + 1 + 1 + 1);
}

}  // namespace
}  // namespace velmor::test
