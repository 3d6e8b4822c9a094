/*
 * Runs the program's commands against a live Radicale server and compares the places where an
 * event or contact lives: the server, the cache file and the snapshot a command returns. The
 * fixture prepares an account with one calendar and one address book, each holding one resource,
 * and remote() then acts as a second client on the same collections. A typical test changes
 * something on one side, calls sync() and looks at the other, while cached() shows what the
 * program knows without asking the server. Rows of a snapshot are passed back to the save and
 * delete commands, so they also stand for the version the user was looking at.
 */
#include <atomic>

#include "base/base64.hpp"
#include "base/digest.hpp"
#include "engine/dav/calendar/recurrence.hpp"
#include "engine/dav/protocol/client.hpp"
#include "engine/dav/remote_dav.hpp"
#include "engine/dav/samples.hpp"
#include "engine/file_names.hpp"
#include "support/certificates.hpp"
#include "support/driver.hpp"
#include "support/matchers.hpp"
#include "support/process.hpp"
#include "support/servers.hpp"
#include "support/temp_dir.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A bar stands for a line end. The clocks go forward on the last Sunday of March, the 30th in
// 2025, so the series below crosses from +01:00 to +02:00.
const std::string kParisZone = crlf(
    "BEGIN:VTIMEZONE|TZID:Europe/Paris|"
    "BEGIN:STANDARD|DTSTART:19961027T030000|RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU|TZOFFSETFROM:+0200|"
    "TZOFFSETTO:+0100|END:STANDARD|"
    "BEGIN:DAYLIGHT|DTSTART:19810329T020000|RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU|TZOFFSETFROM:+0100|"
    "TZOFFSETTO:+0200|END:DAYLIGHT|END:VTIMEZONE");
// The four weekly dates are 17, 24 and 31 March and 7 April; the last is excluded, which leaves
// three to show. The alarm and X-KEPT are there to be found again after an edit.
const std::string kWeekly = vcalendar(
    kParisZone +
    vevent("DTSTAMP:20250101T000000Z|DTSTART;TZID=Europe/Paris:20250317T090000|DURATION:PT1H|RRULE:FREQ=WEEKLY;COUNT=4|"
           "EXDATE;TZID=Europe/Paris:20250407T090000|SUMMARY:Point|X-KEPT:oui|"
           "BEGIN:VALARM|ACTION:DISPLAY|TRIGGER:-PT5M|DESCRIPTION:Rappel|END:VALARM"));
// The grouped e-mail address, the fax number, the birthday and the extra parts of the name must
// all outlive an edit of another field.
const std::string kCard =
    "UID:jean|N:Dupont;Jean;Paul;Dr;|FN:Jean "
    "Dupont|ORG:Acme;Ventes|item1.EMAIL:j@x.fr|TEL;TYPE=WORK,FAX:1|BDAY:1980-01-01";

// at() throws on a missing key, so a renamed field fails the test instead of giving an empty
// value.
Texts column(const Json& rows, const std::string& key) {
  Texts values;
  for (const Json& row : rows) values.push_back(row.at(key));
  return values;
}

/// The program, and another client that changes the same collections behind its back.
class Radicale : public testing::Test {
 protected:
  // Both services are switched on before the account is seeded, and the collections are made
  // before anything is put into them. An address book needs MKCOL with a body that states its
  // type.
  Radicale() {
    account.caldav.enabled = account.carddav.enabled = true;
    id = program.seed_account(account);
    make_calendar("travail/", Servers::kUser);
    remote(
        "MKCOL", "amis/",
        R"(<mkcol xmlns="DAV:"><set><prop><resourcetype><collection/><addressbook )"
        R"(xmlns="urn:ietf:params:xml:ns:carddav"/></resourcetype><displayname>Amis</displayname></prop></set></mkcol>)");
    remote("PUT", "travail/point.ics", kWeekly);
    remote("PUT", "amis/jean.vcf", vcard(kCard));
  }

  // Paths always lie under the first user's home. Another user changes the login alone, which is
  // how a calendar of someone else's comes to be there.
  std::string remote(const std::string& method, const std::string& path, std::optional<std::string> body = {},
                     const std::string& user = Servers::kUser) {
    return RemoteDav(account.caldav.base_url, user, fmt::format("/{}/", Servers::kUser))
        .send(method, path, std::move(body));
  }

  void make_calendar(const std::string& path, const std::string& user) { remote("MKCALENDAR", path, {}, user); }

  // The id is read at each call, so a test that assigns another one addresses the new account from
  // then on.
  [[nodiscard]] Json spring() const {
    return {{"accountId", id},
            {"start", "2025-03-01T00:00:00+01:00"},
            {"end", "2025-05-01T00:00:00Z"},
            {"syncCalendars", true},
            {"syncContacts", true}};
  }

  // Expects no errors in the snapshot; a test that wants them calls dav_sync itself.
  Json sync() {
    Json snapshot = program.ok("dav_sync", spring());
    EXPECT_THAT(snapshot["errors"], IsEmpty());
    return snapshot;
  }

  Json cached() { return program.ok("dav_cached", spring()); }

  /// Saves a shown occurrence or contact with some fields changed, as its form would.
  Reply save_event(Json shown, const Json& changes) {
    // The changes are applied last and so win over the copied times. A blank event has no
    // occurrence, its times start as null and the changes have to supply both.
    shown.update({{"start", shown["occurrenceStart"]}, {"end", shown["occurrenceEnd"]}, {"timeZone", "Europe/Paris"}});
    shown.update(changes);
    return program.call("dav_event_save", {{"accountId", id}, {"event", shown}});
  }

  Reply save_contact(Json shown, const Json& changes) {
    // An empty field is left out instead of being sent as null. Looking up a missing key adds it
    // as null, so erasing covers that case too.
    for (const char* key : {"organization", "title", "note"}) {
      if (shown[key].is_null()) shown.erase(key);
    }
    shown.update(changes);
    return program.call("dav_contact_save", {{"accountId", id}, {"contact", shown}});
  }

  [[nodiscard]] std::filesystem::path cache_file() const {
    return program.data() / "dav-cache" / cache_file_name(id, "json");
  }

  // The order of these members matters. The account is taken from the servers, the program's clock
  // reads seconds_passed, and destruction runs backwards, so the program goes before both.
  Servers servers{{"--only", "dav"}};
  NewAccount account = servers.account();
  // The steady clock stands still until a test changes this number. It is atomic because commands
  // can run while the test goes on.
  std::atomic<int> seconds_passed = 0;
  TestProgram program{{.clocks = {.steady = [this] { return SteadyInstant(std::chrono::seconds(seconds_passed)); }}}};
  std::string id;
};

TEST_F(Radicale, SyncsOnceThenFetchesOnlyWhatChanged) {
  // Before the first sync the cache gives an empty snapshot, not an error.
  EXPECT_EQ(cached(), Json::parse(R"({"calendars":[],"events":[],"addressBooks":[],"contacts":[],"groups":[],
                                      "errors":[],"syncedAt":null,"ignored":[]})"));
  const Json first = sync();
  EXPECT_THAT(column(first["events"], "occurrenceStart"),
              ElementsAre("2025-03-17T09:00", "2025-03-24T09:00", "2025-03-31T09:00"));
  EXPECT_THAT(column(first["contacts"], "addressBookName"), ElementsAre("Amis"));
  EXPECT_EQ(first["addressBooks"][0]["memberCount"], 1);
  EXPECT_TRUE(first["syncedAt"].is_string());
  EXPECT_EQ(cached(), first);

  // A second download would wipe out these marks.
  write_file(cache_file(),
             replace_all(replace_all(read_file(cache_file()), ":Point", ":Marque"), "FN:Jean", "FN:Marque"));
  const Json second = sync();
  EXPECT_EQ(second["events"][0]["title"], "Marque");
  EXPECT_EQ(second["contacts"][0]["displayName"], "Marque Dupont");

  // One sync has to bring in a changed, a new and a deleted resource together. 08:00 UTC is 09:00
  // in Paris on 17 March, so both events start at once and "Avant" comes before "Point" by its
  // title.
  remote("PUT", "travail/point.ics", replace_all(kWeekly, "COUNT=4", "COUNT=1"));
  remote("PUT", "travail/x.ics", vcalendar(vevent("DTSTART:20250317T080000Z|SUMMARY:Avant", "x")));
  remote("PUT", "amis/zoe.vcf", vcard("UID:zoe|N:;Zoé;;;|FN:Zoé"));
  remote("DELETE", "amis/jean.vcf");
  const Json third = sync();
  EXPECT_THAT(column(third["events"], "title"), ElementsAre("Avant", "Point"));
  EXPECT_THAT(column(third["contacts"], "displayName"), ElementsAre("Zoé"));

  remote("DELETE", "travail/point.ics");
  EXPECT_THAT(column(sync()["events"], "title"), ElementsAre("Avant"));
}

TEST_F(Radicale, BringsInLargeInvitationsBesidePlainEvents) {
  // As mail programs put a meeting's documents into its invitation: far more than 32 MiB in one batch of 40.
  std::string document;
  // Unsigned arithmetic wraps by definition, so the bytes are the same on every run. Each pass
  // adds four, which makes 225,000 passes. Base64 turns the 900,000 bytes into 1.2 million
  // characters, and 40 such attachments come to some 46 MiB before folding.
  for (std::uint32_t word = 1; document.size() < 900'000; word = word * 1664525 + 1013904223) {
    document.append(reinterpret_cast<const char*>(&word), sizeof word);
  }
  const std::string line = "ATTACH;FMTTYPE=application/pdf;ENCODING=BASE64;VALUE=BINARY:" + encode_base64(document);
  // Folded, "| " standing for a line end and the space that continues the line.
  std::string attachment;
  // append stops at the end of the line by itself, so the last piece may be shorter than 75.
  for (std::size_t at = 0; at < line.size(); at += 75) attachment.append(at == 0 ? "" : "| ").append(line, at, 75);
  const auto meeting = [](int number, std::string_view more) {
    // Days run from 1 to 28 March and begin again, so all the meetings fall within spring().
    // Number 30, for instance, is on the 3rd.
    return vcalendar(vevent(fmt::format("DTSTAMP:20250101T000000Z|DTSTART:202503{:02}T130000Z|DURATION:PT1H|"
                                        "SUMMARY:Réunion {}|{}",
                                        1 + number % 28, number, more),
                            fmt::format("r{}", number)));
  };
  constexpr int kInvitations = 45;
  // Through requests, as other programs put them: the server reads each one as it comes. Written straight into its
  // folder, they would all be read at the first request, which takes this server most of a minute.
  for (int number = 0; number < kInvitations + 5; ++number) {
    // The last five are plain events with a place and no attachment. They must arrive although
    // large ones are fetched with them.
    remote("PUT", fmt::format("travail/r{}.ics", number),
           meeting(number, number < kInvitations ? std::string_view(attachment) : "LOCATION:Salle 2"));
  }
  const Json snapshot = sync();
  // The three are the occurrences of the fixture's weekly event.
  EXPECT_EQ(snapshot["events"].size(), kInvitations + 5 + 3);
  ASSERT_EQ(snapshot["calendars"].size(), 1);
  // A calendar carries an error of its own, apart from the list that sync() has looked at.
  EXPECT_THAT(snapshot["calendars"][0]["error"], testing::IsNull());
}

TEST_F(Radicale, ListsAnEventOfAMillionAddedDatesOverSeventyYearsInFewSecondsAndLittleMemory) {
  const std::string body = every_minute(1'000'000);
  // Through the server, which reads an event once, as it comes.
  remote("PUT", "travail/minutes.ics", body);
  // The core in a process of its own, as the program runs it, which nothing else has made grow. It adds an account
  // only once it has logged in to its mail.
  const Servers mail;
  // Mail comes from the second set of servers, the calendar from the fixture's, where the large
  // event was put.
  NewAccount both = mail.account();
  both.caldav = account.caldav;
  const TempDir profile;
  Driver core(profile.path());
  core.ok("mail_watch_configure", {{"mode", "manual"}});
  Json period = spring();
  // The account has another id in this core, and the period grows to seventy years so that the
  // window does not limit the result.
  period.update(
      {{"accountId", core.add_account(both)}, {"start", "1970-01-01T00:00:00Z"}, {"end", "2040-01-01T00:00:00Z"}});
  const auto started = std::chrono::steady_clock::now();
  const Json snapshot = core.ok("dav_sync", period);
  // Taken before the checks, so that only the sync is timed.
  const std::chrono::duration<double> time = std::chrono::steady_clock::now() - started;
  // The earliest added dates, as many as a rule may give, beside the start and the weekly event.
  EXPECT_THAT(snapshot["errors"], IsEmpty());
  EXPECT_EQ(snapshot["events"].size(), dav::kMaxInstants + 1 + 3);
  // Reading from the cache must apply the same limit and choose the same dates.
  EXPECT_EQ(core.ok("dav_cached", period)["events"], snapshot["events"]);
  // Has to be read while the process still runs, hence before quit().
  const long peak_kilobytes = peak_kilobytes_of(core.id());
  EXPECT_EQ(core.quit(), 0);
  expect_listed_within_bounds(body.size(), time, peak_kilobytes);
}

TEST_F(Radicale, CreatesChangesAndDeletesAnEvent) {
  remote("DELETE", "travail/point.ics");
  // Commas, backslashes and line ends are escaped in iCalendar text. The memo has a backslash
  // followed by "new", which a careless reading would turn into a line end and "ew".
  const Json blank{{"calendarId", sync()["calendars"][0]["id"]}, {"title", "Dîner, enfin"}, {"memo", "C:\\new\nsuite"}};
  ASSERT_THAT(save_event(blank, {{"start", "2025-04-02T20:00"}, {"end", "2025-04-02T22:00"}}), SucceedsWith(nullptr));
  // The save has already updated the cache; no sync has run since.
  EXPECT_THAT(column(cached()["events"], "memo"), ElementsAre("C:\\new\nsuite"));

  // The server lists the new resource under another spelling of its URL.
  const Json created = sync()["events"];
  // One row, not two: the address the program chose and the one the server lists must be
  // recognised as the same resource.
  EXPECT_THAT(column(created, "memo"), ElementsAre("C:\\new\nsuite"));
  // The end of an all-day event is exclusive: 3 to 5 April covers the 3rd and the 4th and ends at
  // midnight as the 5th begins.
  ASSERT_THAT(save_event(created[0], {{"allDay", true}, {"start", "2025-04-03"}, {"end", "2025-04-05"}}), Succeeds());
  const Json changed = sync()["events"];
  EXPECT_THAT(column(changed, "occurrenceEnd"), ElementsAre("2025-04-05T00:00"));

  ASSERT_THAT(program.call("dav_event_delete", changed[0]), SucceedsWith(nullptr));
  EXPECT_THAT(cached()["events"], IsEmpty());
  EXPECT_THAT(sync()["events"], IsEmpty());
}

TEST_F(Radicale, ShowsAnInvitationFromAnotherZoneAtItsHour) {
  // As an office server writes it, with weeks counted from the year 1601.
  const auto invitation = [](const std::string& zone, const std::string& uid) {
    return vcalendar(
        crlf(fmt::format("BEGIN:VTIMEZONE|TZID:{0}|BEGIN:STANDARD|DTSTART:16010101T020000|TZOFFSETFROM:-0400|"
                         "TZOFFSETTO:-0500|RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=1SU;BYMONTH=11|END:STANDARD|"
                         "BEGIN:DAYLIGHT|DTSTART:16010101T020000|TZOFFSETFROM:-0500|TZOFFSETTO:-0400|"
                         "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=2SU;BYMONTH=3|END:DAYLIGHT|END:VTIMEZONE",
                         zone)) +
        vevent(fmt::format("DTSTAMP:20250101T000000Z|DTSTART;TZID={0}:20250320T090000|"
                           "DTEND;TZID={0}:20250320T100000|SUMMARY:{1}",
                           zone, uid),
               uid));
  };
  remote("PUT", "travail/windows.ics", invitation("Eastern Standard Time", "windows"));
  remote("PUT", "travail/own.ics", invitation("Bureau de Montréal", "own"));
  // Kept to show at the end that a sync leaves the stored event untouched.
  const std::string stored = remote("GET", "travail/own.ics");

  Texts shown;
  const Json snapshot = sync();
  for (const Json& event : snapshot["events"]) {
    const auto uid = event.at("uid").get<std::string>();
    if (uid != "u") shown.push_back(uid + ' ' + event.at("time").get<std::string>());
  }
  // 09:00 in New York, in summer time there since 9 March, is 14:00 in Paris, still in winter time.
  EXPECT_THAT(shown, testing::UnorderedElementsAre("windows 14:00", "own 14:00"));
  EXPECT_EQ(remote("GET", "travail/own.ics"), stored);
}

TEST_F(Radicale, EditsASeriesFromAnOccurrenceInSummerTime) {
  const std::string before = remote("GET", "travail/point.ics");
  // The third occurrence, 31 March, is at +02:00 while the series starts at +01:00. Changing the
  // title alone must not shift the start by that hour, so the rest of the text has to stay the
  // same.
  ASSERT_THAT(save_event(sync()["events"][2], {{"title", "Revue"}}), Succeeds());
  EXPECT_EQ(remote("GET", "travail/point.ics"), replace_all(before, "SUMMARY:Point", "SUMMARY:Revue"));

  // Moving 31 March 09:00 to 1 April 14:00 shifts the whole series by a day and five hours of
  // local time, so it starts on 18 March at 14:00. The excluded date has to move too, from 7 April
  // to 8 April, or a fourth occurrence would appear. Each save starts from a new sync because the
  // one before changed the version.
  ASSERT_THAT(save_event(sync()["events"][2], {{"start", "2025-04-01T14:00"}, {"end", "2025-04-01T14:30"}}),
              Succeeds());
  EXPECT_THAT(column(sync()["events"], "occurrenceEnd"),
              ElementsAre("2025-03-18T14:30", "2025-03-25T14:30", "2025-04-01T14:30"));
  EXPECT_THAT(remote("GET", "travail/point.ics"), HasSubstr("DESCRIPTION:Rappel"));

  ASSERT_THAT(save_event(sync()["events"][2], {{"allDay", true}, {"start", "2025-04-01"}, {"end", "2025-04-02"}}),
              Succeeds());
  // Back from whole days to hours. Three rows again show that the excluded date followed both
  // changes.
  ASSERT_THAT(save_event(sync()["events"][2], {{"allDay", false}, {"start", "2025-04-01T08:00"}}), Succeeds());
  EXPECT_THAT(column(sync()["events"], "occurrenceStart"),
              ElementsAre("2025-03-18T08:00", "2025-03-25T08:00", "2025-04-01T08:00"));
}

TEST_F(Radicale, CreatesChangesAndDeletesAContact) {
  const std::string before = remote("GET", "amis/jean.vcf");
  const Json jean = sync()["contacts"][0];
  ASSERT_THAT(save_contact(jean, {{"lastName", "Durand"}}), SucceedsWith(nullptr));
  // Only the N line differs. FN keeps "Jean Dupont", as the display name was not edited.
  EXPECT_EQ(remote("GET", "amis/jean.vcf"), replace_all(before, "N:Dupont;", "N:Durand;"));

  // Without a resource id the same contact is saved as a new one, which gets a UID of its own in
  // place of "jean".
  ASSERT_THAT(save_contact(jean, {{"resourceId", nullptr}, {"displayName", "Anne"}}), Succeeds());
  const Json contacts = sync()["contacts"];
  ASSERT_THAT(column(contacts, "displayName"), ElementsAre("Anne", "Jean Dupont"));
  EXPECT_THAT(contacts[0]["uid"].get<std::string>(), testing::EndsWith("@velmor-desktop"));

  ASSERT_THAT(program.call("dav_contact_delete", contacts[1]), SucceedsWith(nullptr));
  EXPECT_THAT(column(program.ok("contacts_local", spring())["contacts"], "displayName"), ElementsAre("Anne"));
  EXPECT_THAT(column(sync()["contacts"], "displayName"), ElementsAre("Anne"));
}

TEST_F(Radicale, ShowsAVcardFourCardReadablyAndSavesItUnchanged) {
  const std::string card = crlf(
      "BEGIN:VCARD|VERSION:4.0|UID:urn:uuid:ibm|FN:Anne Lenoir|N:Lenoir;Anne;;;|ORG:IBM;Accounting;Dungeon|"
      R"(TEL;VALUE=uri;TYPE="work,voice";PREF=1:tel:+1-418-656-9254;ext=102|)"
      "EMAIL;TYPE=work:anne@ibm.test|END:VCARD");
  remote("PUT", "amis/anne.vcf", card);
  // Read back after the PUT because the server rearranges the card; the later comparison needs its
  // order.
  const std::string stored = remote("GET", "amis/anne.vcf");
  const Json anne = sync()["contacts"][0];
  EXPECT_EQ(anne["organization"], "IBM, Accounting, Dungeon");
  // The number and its extension are joined into one readable value, and the id is a digest of the
  // property name and that value. PREF=1 makes it the primary one.
  EXPECT_EQ(anne["phones"],
            Json::parse(R"([{"id":")" + name_digest_text("TEL\n+1-418-656-9254 poste 102") +
                        R"(","value":"+1-418-656-9254 poste 102","label":"work,voice","primary":true}])"));

  ASSERT_THAT(save_contact(anne, {{"note", "Vue"}}), Succeeds());
  // Radicale keeps the properties in the order of their names.
  EXPECT_EQ(remote("GET", "amis/anne.vcf"), replace_all(stored, "ORG:", "NOTE:Vue\r\nORG:"));
}

TEST_F(Radicale, DeletesWhatAnotherProgramDeletedFirst) {
  const Json shown = sync();
  remote("DELETE", "travail/point.ics");
  remote("DELETE", "amis/jean.vcf");
  // A missing resource counts as deleted, and its row must leave the cache too, although no sync
  // has run.
  EXPECT_THAT(program.call("dav_event_delete", shown["events"][0]), SucceedsWith(nullptr));
  EXPECT_THAT(program.call("dav_contact_delete", shown["contacts"][0]), SucceedsWith(nullptr));
  const Json left = cached();
  EXPECT_THAT(left["events"], IsEmpty());
  EXPECT_THAT(left["contacts"], IsEmpty());
}

TEST_F(Radicale, RefusesToOverwriteOrDeleteWhatChangedElsewhere) {
  const Json shown = sync();
  remote("PUT", "travail/point.ics", replace_all(kWeekly, "Point", "Ailleurs"));
  remote("PUT", "amis/jean.vcf", vcard(kCard + "|NOTE:Ailleurs"));
  // The state joins the cache file with both resources on the server, so comparing it before and
  // after shows that four refusals changed nothing on either side.
  const auto expect_conflicts = [&] {
    const auto state = [&] {
      return read_file(cache_file()) + remote("GET", "travail/point.ics") + remote("GET", "amis/jean.vcf");
    };
    const std::string before = state();
    EXPECT_THAT(save_event(shown["events"][0], {{"title", "Ici"}}), FailsWith("dav_conflict"));
    EXPECT_THAT(save_contact(shown["contacts"][0], {{"note", "Ici"}}), FailsWith("dav_conflict"));
    EXPECT_THAT(program.call("dav_event_delete", shown["events"][0]), FailsWith("dav_conflict"));
    EXPECT_THAT(program.call("dav_contact_delete", shown["contacts"][0]), FailsWith("dav_conflict"));
    EXPECT_EQ(state(), before);
  };
  expect_conflicts();
  // Now the cache is ahead of what the interface shows.
  sync();
  // The rows still stand for the old version. A write guarded by the etag the cache now holds
  // would be accepted and lose the other program's change.
  expect_conflicts();
}

TEST_F(Radicale, RefusesWritesThatHaveNoPlaceToGo) {
  make_calendar("shared-bob/", Servers::kOtherUser);
  const Json shown = sync();
  const Json event = shown["events"][0];
  // With another user's calendar present, the first in the list is the one that cannot be written
  // to.
  EXPECT_THAT(save_event(event, {{"calendarId", shown["calendars"][0]["id"]}}), FailsWith("dav_read_only"));
  EXPECT_THAT(save_event(event, {{"calendarId", "x"}}), FailsWith("not_found", "Agenda introuvable."));
  EXPECT_THAT(save_event(event, {{"resourceId", "/x.ics"}}), FailsWith("dav_conflict", HasSubstr("plus présent")));
  EXPECT_THAT(save_event(event, {{"resourceId", "https://other.test/x.ics"}}), FailsWith("invalid_configuration"));

  // This account comes without CalDAV switched on. Saving is an error, whereas a sync just has no
  // calendars to give.
  id = program.seed_account(servers.account());
  EXPECT_THAT(save_event(event, Json::object()),
              FailsWith("invalid_configuration", "CalDAV n’est pas activé pour ce compte."));
  EXPECT_THAT(sync()["calendars"], IsEmpty());
}

TEST_F(Radicale, LosesNoneOfTheWritesThatOverlap) {
  const Json book = sync()["addressBooks"][0]["id"];
  // All four saves are under way before the first result is awaited. Each adds to the same cache
  // file, so one that wrote back an older copy would drop another's contact. The check reads the
  // cache because a sync would bring the lost ones back.
  std::vector<std::future<Reply>> saves;
  for (const char* name : {"A", "B", "C", "D"}) {
    const Json contact{{"addressBookId", book}, {"firstName", ""}, {"lastName", ""}, {"displayName", name}};
    saves.push_back(program.start("dav_contact_save", {{"accountId", id}, {"contact", contact}}));
  }
  for (auto& save : saves) EXPECT_THAT(save.get(), Succeeds());
  EXPECT_THAT(column(cached()["contacts"], "displayName"), ElementsAre("A", "B", "C", "D", "Jean Dupont"));
}

TEST_F(Radicale, AnswersFromTheCacheWhileTheServerIsDown) {
  Json expected = sync();
  servers.stop();
  // After a restart nothing is left in memory, so the answer must come from the file.
  program.restart();
  EXPECT_EQ(cached(), expected);
  const std::string down = "Le serveur ne répond pas. Vérifiez l’adresse, le port et la connexion à Internet.";
  // One error for the calendars and one for the contacts. The command itself still succeeds and
  // returns the old data.
  expected["errors"] = {down, down};
  EXPECT_EQ(program.ok("dav_sync", spring()), expected);
  // A save needs the server: it fails and is not kept for later.
  EXPECT_THAT(save_event(expected["events"][0], {{"title", "Perdu"}}), FailsWith("network"));

  const Json contacts = program.ok("contacts_refresh", spring());
  EXPECT_EQ(contacts["contacts"], expected["contacts"]);
  EXPECT_EQ(contacts["refreshed"], false);
  EXPECT_THAT(read_file(program.journal_file()), HasSubstr("compte acc-1 : actualisation partielle : " + down));
  servers.start();
  EXPECT_EQ(program.ok("contacts_refresh", spring())["refreshed"], true) << "a failure does not count as a refresh";
}

TEST_F(Radicale, RefreshesContactsAtMostEveryQuarterOfAnHour) {
  EXPECT_EQ(program.ok("contacts_refresh", spring())["contacts"].size(), 1U);
  remote("DELETE", "amis/jean.vcf");
  // 900 seconds are a quarter of an hour. At 899 the deleted contact is still shown from the
  // cache; at exactly 900 the server is asked again.
  seconds_passed = 899;
  EXPECT_EQ(program.ok("contacts_refresh", spring())["contacts"].size(), 1U);
  seconds_passed = 900;
  EXPECT_THAT(program.ok("contacts_refresh", spring())["contacts"], IsEmpty());
}

TEST_F(Radicale, ReportsADamagedCacheAndKeepsIt) {
  const Json shown = sync();
  // Cut after 300 bytes, the JSON has no end. Even a sync, which could fetch everything anew, must
  // refuse and leave the file as it is.
  const std::string damaged = read_file(cache_file()).substr(0, 300);
  write_file(cache_file(), damaged);
  for (const char* command : {"dav_cached", "dav_sync", "contacts_local", "contacts_refresh"}) {
    EXPECT_THAT(program.call(command, spring()), FailsWith("dav_cache_corrupt")) << command;
  }
  EXPECT_THAT(program.call("dav_event_delete", shown["events"][0]), FailsWith("dav_cache_corrupt"));
  EXPECT_EQ(read_file(cache_file()), damaged);
  EXPECT_THAT(read_file(program.journal_file()), HasSubstr("actualisation impossible (dav_cache_corrupt)"));
}

TEST(DavPeriod, MustBeTwoTimesAndInOrderToSync) {
  TestProgram program;
  // 01:00 at +01:00 is midnight UTC, the same instant as the end. An empty period may be read from
  // the cache but not synced. A date without a time is refused by both.
  Json period{{"accountId", program.seed_account({})},
              {"start", "2025-01-01T01:00:00+01:00"},
              {"end", "2025-01-01T00:00:00Z"},
              {"syncCalendars", true},
              {"syncContacts", true}};
  EXPECT_THAT(program.call("dav_cached", period), Succeeds());
  EXPECT_THAT(program.call("dav_sync", period), FailsWith("invalid_configuration"));
  period["end"] = "2025-01-02";
  EXPECT_THAT(program.call("dav_cached", period), FailsWith("invalid_configuration"));
}

}  // namespace
}  // namespace velmor::test
