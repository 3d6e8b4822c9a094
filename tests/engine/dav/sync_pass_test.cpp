/*
 * Runs whole sync passes, over calendars or address books, against a server that plays a fixed
 * list of exchanges, then checks the cache and the error texts. A script states both what the
 * program must ask and what it is told, so its order is the order of the requests expected. The
 * fixture's cache lasts through a test, and a later pass starts from what an earlier one stored,
 * while the errors are cleared before each pass. Some tests fill the cache by hand first, to give
 * a pass something to keep, refresh or remove.
 */
#include "engine/dav/sync/sync_pass.hpp"

#include "engine/dav/samples.hpp"
#include "engine/dav/scripted_dav.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

// `type` becomes an element's name, so "calendar" gives <calendar/>, and `more` is raw XML for
// further properties.
std::string collection(std::string_view href, std::string_view type, std::string_view more = "") {
  return response(href, fmt::format("<resourcetype><collection/><{}/></resourcetype>{}", type, more));
}

// An empty `etag` still gives a getetag element, with nothing in it: a member whose changes cannot
// be told from its tag.
std::string tagged(std::string_view href, std::string_view etag = "1") {
  return response(href, fmt::format("<getetag>{}</getetag>", etag));
}

// `day` is written as in iCalendar: "20250110" gives DTSTART:20250110T090000Z. The UID is the same
// for each event, so tests tell them apart by href. No etag is sent, so the one cached has to come
// from the listing.
std::string event_on(std::string_view href, std::string_view day) {
  return response(href,
                  "<calendar-data>" + vcalendar(vevent(fmt::format("DTSTART:{}T090000Z", day))) + "</calendar-data>");
}

std::string card_at(std::string_view href) {
  return response(href, "<address-data>" + vcard("FN:A") + "</address-data>");
}

/// A server that names no home set: its base URL is walked.
Step finds(const std::string& collections) {
  // The first answer has neither a principal nor a home set, which leads to the second request, at
  // depth 1, for the collections below the base URL.
  return plays({lists({"PROPFIND /", "Depth: 0"}, response("/")), lists({"PROPFIND /", "Depth: 1"}, collections)});
}

// The answer names only the collection itself, which does not count as a member.
Step holds_nothing(const std::string& method, const std::string& href) {
  return lists({method + ' ' + href}, response(href));
}

/// The answer of a calendar without a ctag to the question of its sync-token.
Step gives_token(const std::string& href, std::string_view token = "") {
  // With an empty `token` the property is left out altogether, so the calendar has no tag at all.
  return lists({"PROPFIND " + href, "Depth: 0", "<d:sync-token/>"},
               response(href, token.empty() ? "" : fmt::format("<sync-token>{}</sync-token>", token)));
}

class SyncPass : public testing::Test {
 protected:
  // Each pass gets a new client, so the fixture hands on only the cache from one pass to the next.
  Result<> sync_calendars(const ScriptedServer& server) {
    auto client = client_of(base_url(server));
    errors.clear();
    // 01:00 at +01:00 is midnight UTC, so the window is exactly January in UTC: an event on
    // 20250110 is inside, one on 20250310 outside.
    const dav::Window january{*parse_rfc3339("2025-01-01T01:00:00+01:00"), *parse_rfc3339("2025-02-01T00:00:00Z")};
    return dav::sync_calendars({client, "acc-1", cache, errors}, january, paris());
  }

  Result<> sync_books(const ScriptedServer& server) {
    auto client = client_of(base_url(server));
    errors.clear();
    return dav::sync_address_books({client, "acc-1", cache, errors});
  }

  // Names come in the order of the map's keys, which ElementsAre relies on. A key without "/" is
  // given whole, since npos + 1 wraps round to 0.
  static Texts names_in(const dav::ResourceMap& resources) {
    Texts names;
    for (const auto& [key, resource] : resources) names.push_back(key.substr(key.rfind('/') + 1));
    return names;
  }

  dav::DavCache cache;
  Texts errors;
};

TEST_F(SyncPass, FindsTheCalendarsThroughThePrincipalAndSaysWhatItLeavesAside) {
  const std::string writable = "<privilege><write/></privilege>";
  // The principal names one home in two spellings, /h@/ and /h%40/, and the script lists it once,
  // so they must be taken as one. A calendar without a ctag then costs two requests, its
  // sync-token and its members; /a/ has a ctag and costs one. Both requests for /b%C3%A9/ are
  // redirected, which must not stop the calendars after it.
  ScriptedServer server{
      lists({"PROPFIND /", "<c:calendar-home-set/>"}, response("/", "<principal-URL><href>/me</href></principal-URL>")),
      lists({"PROPFIND /me"}, response("/me",
                                       "<calendar-home-set><href>/h@/</href></calendar-home-set>"
                                       "<calendar-home-set><href>/h%40/</href></calendar-home-set>")),
      lists({"PROPFIND /h@/", "<x:getctag/>"},
            collection("/h@/", "calendar") + collection("/a/", "mountpoint", "<getctag>1</getctag>" + writable) +
                collection("/mail/", "mountpoint") + collection("/todo/", "calendar", "<comp name='vtodo'/>") +
                collection("/z/", "calendar",
                           "<displayname> Zèbre </displayname><comp name='VTODO'/><comp name='VEVENT'/>") +
                collection("/b%C3%A9/", "calendar", writable) + collection("/book/", "addressbook")),
      refuses("PROPFIND /b%C3%A9/", 302),
      refuses("PROPFIND /b%C3%A9/", 302),
      gives_token("/z/"),
      holds_nothing("PROPFIND", "/z/"),
      holds_nothing("PROPFIND", "/a/")};
  // A calendar pass replaces the old notes about calendars, and leaves the one about an address
  // book.
  cache.ignored = {"Agenda ancien", "Carnet gardé"};
  ASSERT_THAT(sync_calendars(server), Succeeds());

  Texts found;
  for (const auto& each : cache.calendars) {
    // The three digits are shared, read-only and in error. "a orange 110" is a mountpoint, shared
    // and read-only in spite of its write privilege; it comes last though the server lists it
    // before the two others. "Zèbre" has lost the spaces around its name, and is read-only for
    // want of the privilege. "bé", named from its decoded href, carries the redirection as its
    // error.
    found.push_back(
        fmt::format("{} {} {:d}{:d}{:d}", each.name, each.color, each.shared, each.read_only, !!each.error));
  }
  EXPECT_THAT(found, ElementsAre("bé green 001", "Zèbre blue 010", "a orange 110"));
  EXPECT_THAT(errors, ElementsAre(testing::StartsWith("bé : Le serveur DAV a demandé une redirection.")));
  // The tasks-only calendar and the mountpoint without a ctag are noted. The home itself and the
  // address book are passed over without a word.
  EXPECT_THAT(cache.ignored, ElementsAre("Carnet gardé", "Agenda « mail » : partage Zimbra non lisible en CalDAV",
                                         "Agenda « todo » : liste de tâches (hors périmètre)"));
}

TEST_F(SyncPass, ListsEveryEventWhileTheCalendarMayHaveChangedAndOnlyTheWindowOnceItHasNot) {
  const auto found_with = [](std::string_view tag) {
    return finds(collection("/c/", "calendar", tag.empty() ? "" : fmt::format("<getctag>{}</getctag>", tag)));
  };
  const Step untagged = plays({found_with(""), gives_token("/c/")});
  const Step tokened = plays({found_with(""), gives_token("/c/", "t1")});
  const std::string members = "PROPFIND /c/";
  // Seven passes: two without a tag, one that first sees "t1", two where it is unchanged, one
  // refused with 401, and one whose home is empty. In the second, /c/same has the etag already
  // cached and is not fetched, while /c/untagged has an empty one and must be fetched again.
  ScriptedServer server{
      // Without a tag to tell, every pass lists every member.
      untagged,
      lists({members, "Depth: 1", "<d:getetag/>"},
            tagged("/c/in") + tagged("/c/out") + tagged("/c/same") + tagged("/c/untagged", "") + tagged("/c/lost")),
      lists({"REPORT /c/", "<c:calendar-multiget"}, event_on("/c/in", "20250110") + event_on("/c/out", "20250310") +
                                                        event_on("/c/same", "20250110") +
                                                        event_on("/c/untagged", "20250110")),
      untagged, lists({members}, tagged("/c/same") + tagged("/c/untagged", "")),
      lists({"REPORT /c/", "</d:prop><d:href>/c/untagged</d:href></c:"}, event_on("/c/untagged", "20250111")),
      // A new sync-token: listed once more, and then only the window is asked for.
      tokened, lists({members}, tagged("/c/same")),
      // Whatever the query leaves out is still there.
      tokened, lists({"REPORT /c/", "<c:time-range "}, ""), tokened, refuses("REPORT /c/", 501),
      lists({members}, tagged("/c/same")),
      // A ctag, which no pass has seen complete.
      found_with("c1"), refuses(members, 401),
      lists({"PROPFIND /", "Depth: 0"}, response("/", "<calendar-home-set><href>/h/</href></calendar-home-set>")),
      holds_nothing("PROPFIND", "/h/")};

  ASSERT_THAT(sync_calendars(server), Succeeds());
  // /c/lost is in the listing but not in the multiget's answer. That is told as an error of the
  // calendar, and the pass still succeeds.
  EXPECT_THAT(errors, ElementsAre("c : 1 événement(s) annoncé(s) n’ont pas pu être lus ; les autres sont à jour."));
  EXPECT_THAT(names_in(cache.calendar_resources), ElementsAre("in", "out", "same", "untagged"));

  // What the listing no longer names goes, inside the window or not.
  ASSERT_THAT(sync_calendars(server), Succeeds());
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_THAT(names_in(cache.calendar_resources), ElementsAre("same", "untagged"));
  // The server gave no tag, so there is nothing to remember, and the next pass has to list every
  // member again.
  EXPECT_EQ(cache.calendars.at(0).listed_tag, std::nullopt);

  ASSERT_THAT(sync_calendars(server), Succeeds());
  EXPECT_THAT(names_in(cache.calendar_resources), ElementsAre("same"));
  // The token is kept once the members have been listed under it. Finding the same token again is
  // what lets the next pass ask for the window alone.
  EXPECT_EQ(cache.calendars.at(0).listed_tag, "t1");
  // The first round's query answers with nothing, which removes nothing while the token is
  // unchanged. The second round's query is refused with 501, and the members are listed instead.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_THAT(sync_calendars(server), Succeeds());
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_THAT(names_in(cache.calendar_resources), ElementsAre("same"));
    EXPECT_EQ(cache.calendars.at(0).listed_tag, "t1");
  }

  // A refused login fails the whole pass, unlike an error that concerns one calendar, and the
  // calendar already known stays.
  EXPECT_THAT(sync_calendars(server), FailsWith("auth_failed"));
  EXPECT_EQ(cache.calendars.size(), 1U);

  ASSERT_THAT(sync_calendars(server), Succeeds());
  // The calendar is no longer found, so its cached events go with it.
  EXPECT_THAT(cache.calendar_resources, IsEmpty());
}

TEST_F(SyncPass, SetsAsideAnEventTooLargeToComeAloneAndTakesTheRest) {
  const auto too_large = [](std::vector<std::string> expected) {
    // The length is 32 * 1024 * 1024 + 1, one byte over the limit that the message gives as 32 Mo.
    // No body follows, so the header alone must settle it.
    return plays({hears_request(std::move(expected)), says("HTTP/1.1 207 Multi-Status\r\nContent-Length: 33554433\r\n"),
                  stays_silent()});
  };
  const std::string multiget = "REPORT /c/";
  // A batch that is too large is cut in two, the smaller half first: {a, b, gros} gives {a} and
  // {b, gros}, then {b} and {gros}. Only a batch of one event can be set aside. The texts that run
  // from "</d:prop>" to "</c:" pin the exact list of hrefs.
  ScriptedServer server{
      finds(collection("/c/", "calendar")),
      gives_token("/c/"),
      lists({"PROPFIND /c/"}, tagged("/c/a.ics") + tagged("/c/b.ics") + tagged("/c/gros%20fichier.ics")),
      too_large({multiget, "/c/a.ics</d:href><d:href>/c/b.ics</d:href><d:href>/c/gros%20fichier.ics</d:href></c:"}),
      lists({multiget, "</d:prop><d:href>/c/a.ics</d:href></c:"}, event_on("/c/a.ics", "20250110")),
      too_large({multiget, "</d:prop><d:href>/c/b.ics</d:href><d:href>/c/gros%20fichier.ics</d:href></c:"}),
      lists({multiget, "</d:prop><d:href>/c/b.ics</d:href></c:"}, event_on("/c/b.ics", "20250111")),
      too_large({multiget, "</d:prop><d:href>/c/gros%20fichier.ics</d:href></c:"})};
  ASSERT_THAT(sync_calendars(server), Succeeds());
  const std::string set_aside =
      "L’événement « gros fichier.ics » dépasse 32 Mo ; il a été laissé de côté, les autres sont à jour.";
  EXPECT_THAT(errors, ElementsAre("c : " + set_aside));
  // The calendar keeps the same text without the "c : " that names it in the list of errors.
  EXPECT_EQ(cache.calendars.at(0).error, set_aside);
  EXPECT_THAT(names_in(cache.calendar_resources), ElementsAre("a.ics", "b.ics"));
}

TEST_F(SyncPass, AsksAboutWhatTheQueryLeftOutBeforeRemovingItAndOnlyThen) {
  // A server that lists no members, but answers the query.
  const Step found = plays({finds(collection("/c/", "calendar")), gives_token("/c/"), refuses("PROPFIND /c/", 501)});
  // In the first pass the query leaves out "kept", "changed" and "gone", all cached in January, so
  // the members are asked for again, and this time answered. "kept" has its old etag and stays,
  // "changed" has a new one and is fetched, and "gone" is not named and goes. "later" is in March,
  // so a query that leaves it out says nothing about it, as the second pass shows.
  ScriptedServer server{
      found,
      lists({"REPORT /c/", "<c:time-range "}, tagged("/c/listed")),
      lists({"PROPFIND /c/", "Depth: 1", "<d:getetag/>"},
            response("/c/") + tagged("/c/listed") + tagged("/c/kept") + tagged("/c/changed", "2") + tagged("/c/later")),
      lists({"REPORT /c/", "<d:href>/c/changed</d:href></c:"}, event_on("/c/changed", "20250113")),
      // Now the query lists every event that shows: nothing more is asked.
      found,
      lists({"REPORT /c/", "<c:time-range "}, tagged("/c/listed") + tagged("/c/kept") + tagged("/c/changed", "2")),
      found,
      lists({"REPORT /c/"}, tagged("/c/listed")),
      refuses("PROPFIND /c/", 500),
  };
  // Cached entries are keyed by whole URLs, so the path is resolved against the server's own base
  // URL, port included, to match what a pass will look up.
  const std::string calendar = net::Url::parse("/c/", client_of(base_url(server)).base_url)->text();
  for (const auto& [name, day] : {std::pair("listed", "20250115"),
                                  {"kept", "20250110"},
                                  {"changed", "20250112"},
                                  {"gone", "20250114"},
                                  {"later", "20250310"}}) {
    // The etag "1" is the one that `tagged` gives by default, so a member listed that way counts
    // as unchanged.
    dav::put_cached_resource(cache.calendar_resources, {calendar, calendar + name, "1",
                                                        vcalendar(vevent(fmt::format("DTSTART:{}T090000Z", day)))});
  }
  ASSERT_THAT(sync_calendars(server), Succeeds());
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_THAT(names_in(cache.calendar_resources), ElementsAre("changed", "kept", "later", "listed"));
  // The etag "2" comes from the listing, and the new start from the multiget.
  EXPECT_THAT(cache.calendar_resources.at(dav::resource_key(calendar, calendar + "changed")),
              FieldsAre(_, _, "2", testing::HasSubstr("DTSTART:20250113T090000Z")));

  ASSERT_THAT(sync_calendars(server), Succeeds());
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_THAT(names_in(cache.calendar_resources), ElementsAre("changed", "kept", "later", "listed"));

  // Without the server's word, nothing goes.
  ASSERT_THAT(sync_calendars(server), Succeeds());
  // The query again leaves out "kept" and "changed", but the request that would settle it fails,
  // so both stay and the calendar reports the error.
  EXPECT_THAT(errors, ElementsAre("c : Le serveur DAV a répondu avec le code HTTP 500."));
  EXPECT_THAT(names_in(cache.calendar_resources), ElementsAre("changed", "kept", "later", "listed"));
}

TEST_F(SyncPass, SaysThatNothingWasFoundAtAnAddressThatNamesNothing) {
  const std::string missing = "<response><href>/x/</href><status>HTTP/1.1 404 Not Found</status></response>";
  // Four ways to find nothing, one for each pass: a plain 404, a 404 inside a multistatus, a base
  // URL with nothing below it, and a folder that is neither a calendar nor a book.
  ScriptedServer server{refuses("PROPFIND /", 404), lists({"PROPFIND /", "Depth: 0"}, missing), finds(response("/")),
                        finds(response("/") + collection("/other/", "collection"))};
  const std::string nowhere = "Le serveur DAV n’a rien trouvé à l’adresse " + base_url(server);
  // A calendar known beforehand, which must outlive the failed passes.
  const dav::DavCalendar kept{.id = "kept"};
  cache.calendars = {kept};
  EXPECT_THAT(sync_calendars(server),
              FailsWith("invalid_configuration", nowhere + " : aucun agenda, ni dossier d’agendas."));
  for (int again = 0; again < 2; ++again) {
    EXPECT_THAT(sync_calendars(server), FailsWith("invalid_configuration", testing::StartsWith(nowhere)));
  }
  EXPECT_THAT(sync_books(server),
              FailsWith("invalid_configuration", nowhere + " : aucun carnet d’adresses, ni dossier de carnets."));
  EXPECT_EQ(cache.calendars.size(), 1U);
}

TEST_F(SyncPass, KeepsOneCopyOfAnEventThatTheServerSpellsOtherwise) {
  ScriptedServer server{finds(collection("/c/", "calendar")), gives_token("/c/"),
                        lists({"PROPFIND /c/"}, tagged("/c/a%40b")),
                        lists({"REPORT /c/"}, event_on("/c/a%40b", "20250110"))};
  const std::string calendar = net::Url::parse("/c/", client_of(base_url(server)).base_url)->text();
  // The cached copy is spelled a@b and the server's a%40b, and only the server's spelling may
  // remain. The old copy is dated in March, outside the window, which must not save it.
  dav::put_cached_resource(cache.calendar_resources,
                           {calendar, calendar + "a@b", "0", vcalendar(vevent("DTSTART:20250310T090000Z"))});
  ASSERT_THAT(sync_calendars(server), Succeeds());
  EXPECT_THAT(names_in(cache.calendar_resources), ElementsAre("a%40b"));
}

TEST_F(SyncPass, EndsAtAnHrefOnAnotherServer) {
  const std::string foreign = "<href>https://localhost:1/</href>";
  // A foreign href is tried as a home set, as a principal and, below, as a listed collection. Each
  // script ends with the answer that names it, so no further request is expected.
  for (const auto& properties : {"<calendar-home-set>" + foreign + "</calendar-home-set>",
                                 "<current-user-principal>" + foreign + "</current-user-principal>"}) {
    EXPECT_THAT(sync_calendars(ScriptedServer{lists({"PROPFIND /"}, response("/", properties))}),
                FailsWith("invalid_configuration"));
  }
  EXPECT_THAT(sync_calendars(ScriptedServer{finds(collection("https://localhost:1/c/", "calendar"))}),
              FailsWith("invalid_configuration"));
}

TEST_F(SyncPass, ExploresNestedBooksDownToItsBound) {
  std::vector<Step> script{finds(collection("/1/", "addressbook") + collection("/shut/", "addressbook"))};
  // Books are explored level by level: /shut/ is asked right after /1/, before /2/. The hrefs are
  // not nested in one another, so a book's parent is the one whose listing named it. /7/ is found
  // but not explored, being past the bound.
  for (int level = 1; level <= 6; ++level) {
    script.push_back(
        lists({fmt::format("PROPFIND /{}/", level)}, collection(fmt::format("/{}/", level + 1), "addressbook")));
    if (level == 1) script.push_back(refuses("PROPFIND /shut/", 500));
  }
  // Once the exploration is over, the members of the eight books are asked for, in the order the
  // books were found. /shut/ is among them, for failing to list its sub-books does not lose the
  // book itself.
  for (const char* book : {"1", "shut", "2", "3", "4", "5", "6", "7"}) {
    script.push_back(holds_nothing("PROPFIND", fmt::format("/{}/", book)));
  }
  ASSERT_THAT(sync_books(ScriptedServer(script)), Succeeds());
  // Index 1 is "shut", so index 2 is book "2", found inside book "1".
  EXPECT_EQ(cache.address_books.at(2).parent_id, cache.address_books.at(0).id);
  EXPECT_THAT(cache.ignored,
              ElementsAre("Carnet « shut » : sous-carnets non listés (Le serveur DAV a répondu avec le code HTTP 500.)",
                          "Carnet « 1 › 2 › 3 › 4 › 5 › 6 › 7 » : sous-carnets non explorés (limite atteinte)"));
}

TEST_F(SyncPass, FetchesAloneTheCardsThatTheMultigetOmitsAndKeepsThemThroughAFailure) {
  // This PROPFIND of /b/ looks for nested books; the one that follows in the script lists the
  // cards.
  const Step found = plays({finds(collection("/b/", "addressbook")), holds_nothing("PROPFIND", "/b/")});
  // The multiget gives back only the first of three cards, so the two others are asked for one at
  // a time: the second comes, the third is refused. photo.png is never fetched.
  ScriptedServer server{
      found,
      lists({"PROPFIND /b/"}, tagged("/b/1.vcf") + tagged("/b/2.vcf") + tagged("/b/3.vcf") + tagged("/b/photo.png")),
      lists({"REPORT /b/", "<a:address-data/>"}, card_at("/b/1.vcf")),
      hears_request({"GET /b/2.vcf", "Accept: text/vcard, text/x-vcard, text/directory\n"}),
      answers(200, vcard("FN:\xE9"), "ETag: 2\r\n"),
      refuses("GET /b/3.vcf", 403),
      found,
      refuses("PROPFIND /b/", 500)};

  ASSERT_THAT(sync_books(server), Succeeds());
  EXPECT_THAT(errors, IsEmpty());
  const auto counters = [&] {
    const auto& book = cache.address_books.at(0);
    return std::tuple(book.member_count, book.ignored_members, book.unreadable_members);
  };
  // Three cards announced, one member ignored (the photo) and one unreadable (the card refused
  // with 403).
  EXPECT_THAT(counters(), testing::FieldsAre(3, 1, 1));
  // The last key is 2.vcf. Its etag is the one from the GET's header, not the "1" of the listing,
  // and the byte E9, which is not UTF-8 there, has become U+FFFD.
  EXPECT_THAT(cache.contact_resources.rbegin()->second,
              testing::FieldsAre(testing::_, testing::_, "2", vcard("FN:\uFFFD")));

  ASSERT_THAT(sync_books(server), Succeeds());
  EXPECT_THAT(errors, ElementsAre("b : Le serveur DAV a répondu avec le code HTTP 500."));
  // When the listing fails, the number of cards stays as it was and the two other counters are
  // back at 0.
  EXPECT_THAT(counters(), testing::FieldsAre(3, 0, 0));
  EXPECT_THAT(names_in(cache.contact_resources), ElementsAre("1.vcf", "2.vcf"));
}

TEST_F(SyncPass, GivesUpOnABookWhoseCardsAllFail) {
  std::string listed;
  for (int card = 0; card < 102; ++card) listed += tagged(fmt::format("/b/{}.vcf", card));
  std::vector<Step> script{finds(collection("/b/", "addressbook")), holds_nothing("PROPFIND", "/b/"),
                           lists({"PROPFIND /b/"}, listed)};
  // The 102 cards take three multigets, and none of the answers holds a card.
  script.insert(script.end(), 3, holds_nothing("REPORT", "/b/"));
  // After 100 failures in a row the pass stops asking: the script has no GET for cards 100 and
  // 101, yet they are counted as unreadable with the rest.
  for (int card = 0; card < 100; ++card) script.push_back(refuses(fmt::format("GET /b/{}.vcf", card), 404));
  ASSERT_THAT(sync_books(ScriptedServer(script)), Succeeds());
  EXPECT_THAT(errors, ElementsAre("b : 102 fiche(s) annoncée(s) par le serveur, aucune lisible."));
  EXPECT_EQ(cache.address_books.at(0).unreadable_members, 102U);
}

}  // namespace
}  // namespace velmor::test
