/*
 * Checks how the DAV client shapes its requests, turns replies into error codes and keeps to its
 * own origin. A ScriptedServer is given its steps in order, what it has to hear and what it then
 * answers, so a wrong request shows up as well as a wrong result. The two helpers make a new
 * client for each call, which leaves the position in the script as the state that successive calls
 * share. The tests of URLs and listings run without a server.
 */
#include <fmt/format.h>

#include "engine/dav/protocol/conditional_writes.hpp"
#include "engine/dav/protocol/fetch.hpp"
#include "engine/dav/scripted_dav.hpp"
#include "support/certificates.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

using namespace dav;
using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;

Result<DavXmlElement> propfind(const ScriptedServer& server) {
  auto client = client_of(base_url(server));
  return dav_propfind(client, client.base_url, Depth::Self, "<x/>");
}

// Without an etag the write may only create the resource; with one it may only replace that very
// version.
Result<std::string> put(const ScriptedServer& server, const std::optional<std::string>& etag) {
  auto client = client_of(base_url(server));
  return dav_put_resource(client, "a.ics", "BODY", "text/calendar", etag);
}

TEST(DavClient, TakesOnlyAPlainHttpsBaseAndHrefsOfItsOrigin) {
  // Each address breaks one rule: no scheme, plain http, a user name, a query, a fragment. The
  // last two have nothing after their mark and are refused all the same.
  for (const char* url :
       {"dav.test", "http://dav.test/", "https://u@dav.test/", "https://dav.test/?", "https://dav.test/#"}) {
    EXPECT_FALSE(dav_client(url, "a", "b", net::HttpClient(trusted_tls()))) << url;
  }
  const auto client = client_of(" https://dav.test/root/ ");
  EXPECT_EQ(dav_resolve_href(client, "a b")->text(), "https://dav.test/root/a%20b");
  // Host case and an explicit 443 make no difference, so both spellings give one URL and one
  // origin.
  EXPECT_EQ(dav_resolve_href(client, "https://DAV.test:443/x")->text(), "https://dav.test/x");
  for (const char* href : {"//other.test/", "https://dav.test:8443/", "http://dav.test:443/", "https://:p@dav.test/",
                           "https://other.test\\@dav.test/", "\\\\other.test/"}) {
    EXPECT_THAT(dav_resolve_href(client, href), FailsWith("invalid_configuration")) << href;
  }
  EXPECT_THAT(dav_resolve_href(client, "https://["), FailsWith("dav_protocol"));
}

TEST(DavRequest, NamesEachWayOfFailing) {
  // Shared by every case below, so each failure follows a complete request, which carries the
  // credentials without waiting for a challenge.
  const Step asked = hears_request({"PROPFIND /", "Authorization: Basic YWxpY2U6c2VjcmV0\n", "Depth: 0\n", "<x/>"});
  // 33554433 is 32 MiB plus one byte. No body follows, so the verdict rests on the announced
  // length; with 401 the status wins over it.
  const std::string announces = "HTTP/1.1 {} Status\r\nContent-Length: 33554433\r\n";
  // An empty text matches any message. In the last case 4 of the 99 announced bytes arrive, and
  // though they are well-formed XML they are not taken for an answer.
  const std::vector<std::tuple<Step, std::string, std::string>> cases{
      {answers(403), "dav_forbidden", "refusé l’accès à l’adresse https://127.0.0.1:"},
      {answers(500), "dav_http", "code HTTP 500."},
      {answers(207, "<a>\xFF</a>"), "dav_protocol", "illisible"},
      {answers(207, "<multistatus/>"), "dav_protocol", "aucune ressource"},
      {plays({says(fmt::format(fmt::runtime(announces), 207)), stays_silent()}), "too_large", ""},
      {plays({says(fmt::format(fmt::runtime(announces), 401)), stays_silent()}), "auth_failed", ""},
      {plays({says("HTTP/1.1 207 Status\r\nContent-Length: 99\r\n\r\n<a/>"), hangs_up()}), "network", ""},
  };
  for (const auto& [answer, code, text] : cases) {
    EXPECT_THAT(propfind(ScriptedServer{asked, answer}), FailsWith(code, HasSubstr(text)));
  }
  // libcurl checks the name once the handshake is over, before it sends anything.
  const Step poses_as_another_host = [](Peer& peer) { peer.start_tls("elsewhere.pem"); };
  EXPECT_THAT(propfind(ScriptedServer{poses_as_another_host, hears_nothing_more()}), FailsWith("network"));
}

TEST(DavListing, KeepsTheCardsAndCountsTheRest) {
  const auto client = client_of("https://dav.test/");
  // Ten responses: three are kept and four counted as ignored, so not everything left out adds to
  // the count. A declared type decides before the extension does: "typed" is kept without one, and
  // photo.vcf is dropped as an image.
  const auto answer =
      parse_dav_xml(response("/b/") + response("/b/a b.VCF", "<getetag> \"1\" </getetag>") + response("/b/a%20b.VCF") +
                    response("/b/typed", "<getcontenttype>Text/x-vCard; a=b</getcontenttype>") +
                    response("/b/untyped") + response("/b/photo.vcf", "<getcontenttype>image/png</getcontenttype>") +
                    response("/b/sub.vcf", "<resourcetype><collection/></resourcetype>") +
                    "<response><href>/b/gone.vcf</href><status>HTTP/1.1 404 Not Found</status></response>"
                    "<response><href>/b/bare.vcf</href></response><response/>");
  const auto listing =
      parse_listing_entries(client, *answer, *dav_resolve_href(client, "/b/"), DavKind::AddressBooks).value();
  // "/b/a b.VCF" and "/b/a%20b.VCF" resolve to one URL, so they give a single entry, with the href
  // and etag of the first.
  EXPECT_THAT(listing.entries, ElementsAre(FieldsAre("https://dav.test/b/a%20b.VCF", "/b/a b.VCF", "\"1\"", _),
                                           FieldsAre(_, "/b/typed", "", _), FieldsAre(_, "/b/bare.vcf", "", _)));
  EXPECT_EQ(listing.ignored_members, 4U);
}

TEST(DavMultiget, AsksInBatchesAndKeepsOnlyTheBodiesAskedFor) {
  const std::string data = "<getetag>e</getetag><calendar-data>begin:vcalendar</calendar-data>";
  // Of the first reply only "/0%26" is kept, being "/0&" in another spelling. The others hold a
  // card instead of a calendar, were not asked for, or lie on another origin. Entries 2 to 39 get
  // no usable answer, and that does not fail the call.
  ScriptedServer server{
      lists({"REPORT /", "</d:prop><d:href>/0&amp;</d:href>", "/39&amp;</d:href></c:calendar-multiget>"},
            response("/0%26", data) + response("/1&amp;", "<calendar-data>BEGIN:VCARD</calendar-data>") +
                response("/unasked", data) + response("https://other.test/2&amp;", data)),
      lists({"REPORT /", "</d:prop><d:href>/40&amp;</d:href></c:calendar-multiget>"}, response("/40&amp;", data))};
  std::vector<ListingEntry> entries;
  // 41 entries are one more than a batch holds, so the last goes out in a second REPORT. The
  // ampersand in each path has to be escaped in the XML.
  for (int n = 0; n < 41; ++n)
    entries.push_back({std::to_string(n), fmt::format("/{}&", n), "", fmt::format("/{}&", n)});
  auto client = client_of(base_url(server));
  EXPECT_THAT(dav_multiget(client, client.base_url, entries, DavKind::Calendars).value().fetched,
              ElementsAre(testing::Pair("0", FieldsAre("e", "begin:vcalendar")), testing::Key("40")));
}

TEST(DavWrite, IsConditionalAndGivesTheNewEtagWithoutAwaitingABody) {
  EXPECT_THAT(
      put(ScriptedServer{hears_request({"PUT /a.ics", "If-None-Match: *\n", "text/calendar\n", "BODY"}),
                         says("HTTP/1.1 201 Created\r\nETag: W/\"2\"\r\nContent-Length: 9\r\n"), stays_silent()},
          std::nullopt),
      SucceedsWith("W/\"2\""));
  // The write has succeeded, so an etag with a letter outside ASCII does not make it fail; it
  // comes back empty.
  EXPECT_THAT(
      put(ScriptedServer{hears_request({"PUT /a.ics", "If-Match: \"1\"\n"}), answers(204, "", "ETag: é\r\n")}, "\"1\""),
      SucceedsWith(""));
}

TEST(DavWrite, ReportsEveryRefusalButTakesADeleteOfWhatIsGoneAsDone) {
  struct Case {
    int status;
    std::string put;
    /// Empty for a success.
    std::string deletion;
  };
  const std::vector<Case> cases{{207, "dav_http", "dav_http"},
                                {404, "dav_http", ""},
                                {410, "dav_http", ""},
                                {409, "dav_conflict", "dav_conflict"},
                                {412, "dav_conflict", "dav_conflict"},
                                {401, "auth_failed", "auth_failed"},
                                {500, "dav_http", "dav_http"},
                                {307, "dav_redirect_refused", "dav_redirect_refused"}};
  for (const auto& [status, put_code, delete_code] : cases) {
    // The script expects the PUT first and the DELETE second, so the two calls below cannot change
    // places.
    ScriptedServer server{refuses("PUT /a.ics", status), hears_request({"DELETE /a.ics", "If-Match: 1\n"}),
                          answers(status)};
    auto client = client_of(base_url(server));
    EXPECT_THAT(put(server, "1"), FailsWith(put_code)) << status;
    if (delete_code.empty()) {
      EXPECT_THAT(dav_delete_resource(client, "a.ics", "1"), Succeeds()) << status;
    } else {
      EXPECT_THAT(dav_delete_resource(client, "a.ics", "1"), FailsWith(delete_code)) << status;
    }
  }
}

TEST(DavWrite, SendsNothingWithAnEtagThatWouldNotGuardIt) {
  // Anything sent would be taken for the last request, which the script checks.
  ScriptedServer server{refuses("PROPFIND /", 500)};
  auto client = client_of(base_url(server));
  // In If-Match, "*" would accept whatever version is there, and a line break would end the header
  // and begin another. Each of these is refused before a request is made.
  for (const char* etag : {"", " ", "*", "\"1\"\r\nX-Injected: 1"}) {
    EXPECT_THAT(put(server, etag), FailsWith("dav_conflict"));
    EXPECT_THAT(dav_delete_resource(client, "a.ics", etag), FailsWith("dav_conflict"));
  }
  EXPECT_THAT(propfind(server), FailsWith("dav_http"));
}

TEST(DavCredentials, ReachNeitherARedirectNorAForeignHref) {
  ScriptedServer foreign{refuses("PROPFIND /", 500)};
  const std::string elsewhere = base_url(foreign) + "stolen";
  // Both servers run on this machine, so the port alone makes the other one foreign. A 308 asks
  // for the same method and body to be repeated, which would hand over the resource as well as the
  // credentials.
  ScriptedServer server{hears_request({"PROPFIND /"}), answers(302, "", "Location: " + elsewhere + "\r\n"),
                        hears_request({"PUT /a.ics"}), answers(308, "", "Location: " + elsewhere + "\r\n")};
  EXPECT_THAT(propfind(server), FailsWith("dav_redirect_refused"));
  EXPECT_THAT(put(server, "1"), FailsWith("dav_redirect_refused"));

  auto client = client_of(base_url(server));
  // No redirect is involved here: each function has to check the origin of the address it is
  // given.
  EXPECT_THAT(dav_propfind(client, *net::Url::parse(elsewhere), Depth::Self, "<x/>"),
              FailsWith("invalid_configuration"));
  EXPECT_THAT(dav_delete_resource(client, elsewhere, "1"), FailsWith("invalid_configuration"));
  EXPECT_FALSE(fetch_single_card(client, {elsewhere, elsewhere, "", "/stolen"}));
  EXPECT_THAT(propfind(foreign), FailsWith("dav_http")) << "the foreign server's first request is this one";
}

}  // namespace
}  // namespace velmor::test
