// A DAV server's XML answer, read as the listing of a calendar and of an address book.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "engine/dav/protocol/client.hpp"
#include "engine/dav/protocol/listing.hpp"
#include "engine/dav/protocol/xml.hpp"
#include "net/http.hpp"
#include "net/tls_config.hpp"

namespace {

[[noreturn]] void stop(std::string_view why) {
  fmt::print(stderr, "{}\n", why);
  std::abort();
}

// Stops the process when the TLS configuration or the client can't be built, since without them no
// input could be read as a listing.
velmor::dav::DavClient make_client() {
  auto tls = velmor::net::build_tls_client_config();
  if (!tls) stop(tls.error());
  auto client =
      velmor::dav::dav_client("https://dav.example.test/", "ana", "secret", velmor::net::HttpClient(*std::move(tls)));
  if (!client) stop(client.error().message);
  return *std::move(client);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Both statics are built on the first input and kept for the later ones, so a long run pays for
  // the TLS set-up once.
  static const velmor::dav::DavClient client = make_client();
  static const auto collection = *velmor::net::Url::parse("https://dav.example.test/calendars/ana/home/");

  const auto answer = velmor::dav::parse_dav_xml({reinterpret_cast<const char*>(data), size});
  // Input refused as XML counts as an ordinary run: only an abort or a crash is a finding.
  if (!answer) return 0;
  // The same tree is read as both kinds, whatever it describes, and the results are dropped.
  for (const auto kind : {velmor::dav::DavKind::Calendars, velmor::dav::DavKind::AddressBooks}) {
    (void)velmor::dav::parse_listing_entries(client, *answer, collection, kind);
  }
  (void)velmor::dav::hrefs_under(*answer, "current-user-principal");
  (void)velmor::dav::names_under(*answer, "supported-calendar-component-set");
  return 0;
}
