#include "net/stream.hpp"

#include <array>

#include "support/certificates.hpp"
#include "support/matchers.hpp"
#include "support/scripted_server.hpp"

namespace velmor::test {
namespace {

using namespace std::chrono_literals;
using net::deadline_in;
using net::IoError;

net::Stream connect(const ScriptedServer& server, const std::stop_token& stop = {}) {
  return net::Stream::connect("localhost", server.port(), deadline_in(20s), stop).value();
}

net::IoResult<std::string> read(net::Stream& stream, std::chrono::milliseconds limit = 20s) {
  std::array<char, 64> buffer{};
  VELMOR_TRY(const auto count, stream.read_some(buffer, deadline_in(limit)));
  return std::string(buffer.data(), count);
}

TEST(Stream, SurvivesAReadThatTimesOutAndReportsACutAsNetwork) {
  const ScriptedServer server{starts_tls(), hears("ping"), says("pong"), hangs_up()};
  auto stream = connect(server);
  ASSERT_TRUE(stream.start_tls(trusted_tls(), "localhost", deadline_in(20s)));
  EXPECT_EQ(read(stream, 20ms), fail(IoError::Timeout));
  EXPECT_TRUE(stream.write_all("ping\r\n", deadline_in(20s)));
  EXPECT_EQ(read(stream), "pong\r\n");
  EXPECT_EQ(read(stream), fail(IoError::Network));
}

TEST(Stream, TellsABadCertificateFromOtherHandshakeFailures) {
  const Step offers_tls = [](Peer& peer) { peer.start_tls(); };
  const auto handshake = [](const Step& step, const net::TlsConfig& tls, std::string_view host) {
    const ScriptedServer server{step};
    return connect(server).start_tls(tls, host, deadline_in(20s));
  };
  EXPECT_TRUE(handshake(offers_tls, trusted_tls(), "127.0.0.1"));
  EXPECT_EQ(handshake(offers_tls, trusted_tls(), "127.0.0.2"), fail(IoError::Certificate));
  EXPECT_EQ(handshake(starts_tls_as_another_host(), trusted_tls(), "localhost"), fail(IoError::Certificate));
  EXPECT_EQ(handshake(offers_tls, net::build_tls_client_config().value(), "localhost"), fail(IoError::Certificate));
  EXPECT_EQ(handshake(plays({says("* OK in the clear"), stays_silent()}), trusted_tls(), "localhost"),
            fail(IoError::Tls));
  EXPECT_EQ(handshake(hangs_up(), trusted_tls(), "localhost"), fail(IoError::Network));
}

TEST(Stream, StopsWaitingWhenAsked) {
  std::stop_source stop;
  const ScriptedServer server{hears("idle"), [&](Peer&) { stop.request_stop(); }, stays_silent()};
  auto stream = connect(server, stop.get_token());
  ASSERT_TRUE(stream.write_all("idle\r\n", deadline_in(20s)));
  EXPECT_EQ(read(stream, 1h), fail(IoError::Stopped));
}

TEST(ServerName, IsADnsNameOrAnAddress) {
  for (const char* host : {"imap.example.fr.", "a_b", "127.0.0.1", "::1"})
    EXPECT_TRUE(net::is_valid_server_name(host)) << host;
  for (const char* host : {"", "a b", "a..b", "-a.fr", "é.fr", "a:993", "1.2.3", "1.2.3.4 x"}) {
    EXPECT_FALSE(net::is_valid_server_name(host)) << host;
  }
}

}  // namespace
}  // namespace velmor::test
