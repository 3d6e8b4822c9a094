/*
 * Checks how an IMAP session is opened and kept in step with its server, and what a failed append
 * tells its caller. One test logs in to a real Dovecot; the others play a script, in which the
 * server's steps run in order and hears_nothing_more() proves that the client stayed silent.
 * Scripts that begin with logs_in() concern what happens after the login. Limits are shortened
 * where a test has to wait for a timeout.
 */
#include "engine/imap/connect.hpp"

#include <future>

#include "engine/imap/append.hpp"
#include "engine/imap/step.hpp"
#include "support/certificates.hpp"
#include "support/imap_script.hpp"
#include "support/matchers.hpp"
#include "support/servers.hpp"

namespace velmor::test {
namespace {

using namespace std::chrono_literals;

Result<ImapSession> connect(const ImapSettings& settings, std::string_view password = "secret",
                            ImapLimits limits = {}) {
  return connect_imap(settings, password, {.tls = trusted_tls(), .stop = {}, .limits = limits});
}

TEST(Connect, LogsInToDovecotOverTlsAndStarttls) {
  const Servers servers;
  for (const auto security : {SecurityMode::Tls, SecurityMode::Starttls}) {
    auto settings = servers.account(security).imap;
    // The host is padded with a space and a no-break space, as a pasted address may be. The second
    // takes two bytes in UTF-8, so trimming ASCII blanks alone would leave it in the name.
    settings.host = " " + settings.host + "\u00A0";
    EXPECT_THAT(connect(settings), Succeeds());
    EXPECT_THAT(connect(settings, "wrong"), FailsWith("auth_failed"));
  }
}

TEST(Connect, SendsNoPasswordOverAConnectionThatIsNotSafe) {
  ScriptedServer wrong_host{starts_tls_as_another_host()};
  EXPECT_THAT(connect(wrong_host.settings()), FailsWith("tls_certificate"));

  // The script ends in silence because a client that went on without encryption would send its
  // LOGIN in the clear here.
  ScriptedServer no_starttls{says("* OK ready"), refuses("STARTTLS", "not here"), hears_nothing_more()};
  EXPECT_THAT(connect(no_starttls.settings(SecurityMode::Starttls)), FailsWith("starttls_unavailable"));

  // The second line arrives in the clear together with the answer to STARTTLS and claims to answer
  // a command not yet sent. Kept in the buffer, it would be read after the handshake as if it had
  // come encrypted.
  ScriptedServer forged{says("* OK ready"), hears_command("STARTTLS"), says("$tag OK go\r\nA2 OK logged in"),
                        hears_nothing_more()};
  EXPECT_THAT(connect(forged.settings(SecurityMode::Starttls)), FailsWith("protocol"));

  EXPECT_THAT(connect({"a b", 993, SecurityMode::Tls, "alice"}),
              FailsWith("invalid_configuration", "Adresse du serveur IMAP invalide."));
}

TEST(Connect, QuotesTheLoginAndRefusesLineBreaks) {
  // Two connections in one script, parted by hangs_up(). Blanks around the username are dropped,
  // while those of the password are part of it and are kept. The quote and the backslash are
  // escaped. A line break would end the command early, so the second password is never sent.
  ScriptedServer server{
      starts_tls(),       says("* PREAUTH hello"), answers(R"(LOGIN "alice" " a\"b\\c ")"), hangs_up(), starts_tls(),
      says("* OK ready"), hears_nothing_more()};
  auto settings = server.settings();
  settings.username = " alice ";
  EXPECT_THAT(connect(settings, R"( a"b\c )"), Succeeds());
  EXPECT_THAT(connect(settings, "a\r\nb"), FailsWith("protocol"));
}

TEST(Connect, TellsABusyServerFromAWrongPassword) {
  const std::string busy = "Le serveur est occupé ou momentanément indisponible. Réessayez plus tard.";
  const std::string refused = "Identifiant ou mot de passe refusé par le serveur.";
  // The response code decides, whatever its case and whether the answer is NO or BAD. An answer
  // without a code counts as a wrong password. The text of an ALERT is added to the message, but
  // does not change the kind of error.
  const std::vector<std::tuple<std::string, std::string, std::string>> answers{
      {"$tag NO [UNAVAILABLE] Backend down", "network", busy},
      {"$tag NO [INUSE] Mailbox locked", "network", busy},
      {"$tag NO [limit] Too many connections", "network", busy},
      {"$tag BAD [SERVERBUG] Oops", "network", busy},
      {"$tag NO [AUTHENTICATIONFAILED] Invalid credentials", "auth_failed", refused},
      {"$tag NO [AUTHORIZATIONFAILED] Not allowed", "auth_failed", refused},
      {"$tag NO [EXPIRED] Change it", "auth_failed", refused},
      {"$tag NO Login failed", "auth_failed", refused},
      {"* OK [ALERT] Compte suspendu\r\n$tag NO [AUTHENTICATIONFAILED] no", "auth_failed",
       refused + " (serveur : Compte suspendu)"},
      {"* NO [ALERT] Maintenance à 22 h\r\n$tag NO [UNAVAILABLE] later", "network",
       busy + " (serveur : Maintenance à 22 h)"},
      {"$tag NO [ALERT] Trop d’essais", "auth_failed", refused + " (serveur : Trop d’essais)"},
  };
  for (const auto& [answer, code, message] : answers) {
    ScriptedServer server{starts_tls(), says("* OK ready"), hears("LOGIN"), says(answer), hears_nothing_more()};
    const auto login = connect(server.settings());
    EXPECT_THAT(login, FailsWith(code, message)) << answer;
    // The error must also be classed as transient exactly when its code is "network". The test of
    // login comes first because a successful result has no error to read.
    EXPECT_EQ(!login && is_transient_error(login.error()), code == "network") << answer;
  }
}

TEST(Connect, ProbesEveryConnectionSoThatADeadLinkIsFound) {
  ScriptedServer server{logs_in(), hangs_up(), logs_in(), hangs_up()};
  const ImapLimits ordinary;
  ASSERT_TRUE(ordinary.keepalive.idle >= 60s && ordinary.keepalive.idle <= 120s);
  // Idle time plus all the probes is how long a dead link can go unnoticed. The quick settings
  // below would make it 7 + 2 × 3 = 13 seconds.
  EXPECT_LE(ordinary.keepalive.idle + ordinary.keepalive.interval * ordinary.keepalive.probes, 3min);
  EXPECT_EQ(connect(server.settings()).value().keepalive(), ordinary.keepalive);

  const net::KeepAlive quick{.idle = 7s, .interval = 3s, .probes = 2};
  EXPECT_EQ(connect(server.settings(), "secret", {.keepalive = quick}).value().keepalive(), quick);
}

TEST(Connect, NeedsAProperGreetingInTime) {
  const std::vector<std::pair<Step, std::string>> cases = {{says("* BYE busy"), "protocol"},
                                                           {says("A1 OK what"), "protocol"},
                                                           {says("220 smtp here"), "protocol"},
                                                           {hangs_up(), "network"}};
  for (const auto& [greeting, code] : cases) {
    ScriptedServer server{starts_tls(), greeting};
    EXPECT_THAT(connect(server.settings()), FailsWith(code));
  }
  // With STARTTLS the greeting comes before any handshake, so this waits for the greeting itself.
  ScriptedServer silent{stays_silent()};
  EXPECT_THAT(connect(silent.settings(SecurityMode::Starttls), "secret", {.connect = 100ms}), FailsWith("timeout"));
}

TEST(Session, SendsNothingAfterAnAnswerWasLeftHalfRead) {
  // Nine bytes are announced and none follow. Whatever came later would be taken for the answer to
  // the next command, so the session must refuse that command without sending it.
  ScriptedServer server{logs_in(), hears_command("NOOP"), says("* 1 FETCH (BODY[] {9}"), hears_nothing_more()};
  auto session = connect(server.settings()).value();
  EXPECT_THAT(or_engine_error(ImapStep(session, 100ms).run("NOOP")), FailsWith("timeout"));
  EXPECT_THAT(or_engine_error(with_imap_timeout(session).run("NOOP")), FailsWith("network"));
}

TEST(Append, TellsWhetherAFailedMessageMayBeStored) {
  const auto announced = hears_command(R"(APPEND "Sent" (\Seen) {5})");
  const auto written = plays({announced, says("* 3 EXISTS\r\n+ go"), hears("hello")});
  // Only the last case is uncertain: the whole message was written and no tagged answer came. A NO
  // settles that nothing was stored, and before the "+" the message had not been sent at all.
  const std::vector<std::pair<Step, bool>> cases = {{plays({announced, says("$tag NO full")}), false},
                                                    {plays({announced, hangs_up()}), false},
                                                    {plays({written, says("$tag NO full")}), false},
                                                    {plays({written, hangs_up()}), true}};
  for (const auto& [script, may_be_stored] : cases) {
    ScriptedServer server{logs_in(), script};
    auto session = connect(server.settings()).value();
    const auto outcome = imap_append_seen(session, "Sent", "hello");
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().may_be_stored, may_be_stored);
  }
}

TEST(Append, TakesALargeMessageAsSlowlyAsTheServerReadsIt) {
  // Four times what the system's buffers hold, so that the server's pace sets the client's: the whole takes longer than
  // the step's limit, and what the buffers hold once the client has written all is read within it.
  const std::string message(16 * 1024 * 1024, 'x');
  // Sixteen pieces of 1 MiB, 300 ms apart, take about 4.8 seconds, which is more than the 3
  // seconds of a step.
  const ImapLimits slow_link{.step = 3s};
  const auto announced =
      plays({logs_in(), hears_command(fmt::format(R"(APPEND "Sent" (\Seen) {{{}}})", message.size())), says("+ go")});

  ScriptedServer slow{announced, reads_slowly(message.size(), 1024 * 1024, 300ms), hears(""), says("$tag OK stored")};
  auto session = connect(slow.settings(), "secret", slow_link).value();
  EXPECT_TRUE(imap_append_seen(session, "Sent", message));

  std::promise<void> given_up;
  // This server reads nothing and keeps the connection open until the client has given up. Hanging
  // up sooner would end the append with a network error instead of a timeout.
  ScriptedServer stuck{announced, [&](Peer&) { given_up.get_future().wait(); }, hangs_up()};
  session = connect(stuck.settings(), "secret", {.step = 3s, .literal_progress = 300ms}).value();
  const auto outcome = imap_append_seen(session, "Sent", message);
  // Comes before the assertions, because a failed ASSERT leaves the test and the server's step
  // would wait for ever.
  given_up.set_value();
  ASSERT_FALSE(outcome);
  EXPECT_THAT(Result<>(fail(outcome.error().error)), FailsWith("timeout"));
  EXPECT_FALSE(outcome.error().may_be_stored);
}

}  // namespace
}  // namespace velmor::test
