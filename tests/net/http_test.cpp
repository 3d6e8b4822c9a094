#include "net/http.hpp"

#include <fmt/core.h>

#include "support/certificates.hpp"
#include "support/matchers.hpp"
#include "support/scripted_server.hpp"

namespace velmor::test {
namespace {

using namespace std::chrono_literals;
using net::HttpError;

net::HttpRequest request_to(const ScriptedServer& server, std::string_view origin = "https://localhost") {
  return {.url = net::Url::parse(fmt::format("{}:{}/a", origin, server.port())).value(),
          .connect_limit = 20s,
          .total_limit = 20s,
          .max_body_size = 4};
}

TEST(HttpClient, KeepsItsConnectionFollowsNoRedirectAndBoundsTheBody) {
  const ScriptedServer server{starts_tls(),
                              hears("GET /a HTTP/1.1"),
                              hears_until(""),
                              says("HTTP/1.1 302 Found\r\nlocation: /b\r\nContent-Length: 4\r\n\r\nok"),
                              hears("GET /a HTTP/1.1"),
                              hears_until(""),
                              says("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n"),
                              hears_nothing_more()};
  net::HttpClient client(trusted_tls());
  const auto response = client.send(request_to(server)).value();
  EXPECT_EQ(response.status, 302);
  EXPECT_EQ(response.header("Location"), "/b");
  EXPECT_EQ(response.body, "ok\r\n");
  EXPECT_EQ(client.send(request_to(server)).error(), HttpError::TooLarge);
}

TEST(HttpClient, SendsNothingToAPeerThatItDoesNotTrust) {
  const Step hears_no_request = [](Peer& peer) { EXPECT_EQ(peer.read_to_end(), ""); };
  const ScriptedServer impostor{[&](Peer& peer) {
    if (peer.start_tls("elsewhere.pem")) hears_no_request(peer);
  }};
  EXPECT_EQ(net::HttpClient(trusted_tls()).send(request_to(impostor)).error(), HttpError::Network);

  const ScriptedServer stranger{[](Peer& peer) { EXPECT_FALSE(peer.start_tls()); }};
  EXPECT_EQ(net::HttpClient(net::build_tls_client_config().value()).send(request_to(stranger)).error(),
            HttpError::Network);
}

TEST(HttpClient, RefusesAHeaderThatWouldBeDroppedOrSplit) {
  const ScriptedServer server{};
  for (const char* value : {"", " ", "a\r\nX: b"}) {
    auto request = request_to(server);
    request.headers.push_back({"If-Match", value});
    EXPECT_EQ(net::HttpClient(trusted_tls()).send(request).error(), HttpError::InvalidRequest);
  }
}

TEST(HttpClient, GivesUpAtItsLimitOrWhenStopped) {
  std::stop_source stop;
  const ScriptedServer server{stays_silent(), hears("GET"), [&](Peer&) { stop.request_stop(); }, stays_silent()};
  auto request = request_to(server, "http://127.0.0.1");
  request.total_limit = 300ms;
  EXPECT_EQ(net::HttpClient(trusted_tls()).send(request).error(), HttpError::Timeout);
  request.total_limit = 1h;
  EXPECT_EQ(net::HttpClient(trusted_tls(), {.stop = stop.get_token()}).send(request).error(), HttpError::Network);
}

}  // namespace
}  // namespace velmor::test
