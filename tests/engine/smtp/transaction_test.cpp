/*
 * Runs smtp_transaction against scripted servers and checks both sides: what the client says at
 * each step, and the result it draws from the answers. submit() joins a script with an Attempt,
 * whose defaults describe a short message over TLS without login, so that a test names only what
 * differs. A script ending in smtp_quits() expects a polite QUIT, one ending in
 * hears_nothing_more() expects the client to leave without another word.
 */
#include "engine/smtp/transaction.hpp"

#include <future>

#include "support/certificates.hpp"
#include "support/matchers.hpp"
#include "support/smtp_script.hpp"

namespace velmor::test {
namespace {

using namespace std::chrono_literals;
using testing::EndsWith;

struct Attempt {
  SecurityMode security = SecurityMode::Tls;
  std::optional<SmtpCredentials> credentials;
  SmtpEnvelope envelope{"a@x.fr", {"b@x.fr"}};
  // 7 bytes, which matters where a server announces a size limit.
  std::string message = "Hello\r\n";
  SmtpTimeLimits limits;
};

const Attempt kWithLogin{.credentials = SmtpCredentials{"me", "pw"}};
// Takes the credentials of the constant above, which must therefore be defined first.
const Attempt kWithStarttls{.security = SecurityMode::Starttls, .credentials = kWithLogin.credentials};

Result<> submit(std::vector<Step> script, const Attempt& attempt = {}) {
  const ScriptedServer server(std::move(script));
  return smtp_transaction({"127.0.0.1", server.port(), attempt.security, attempt.credentials},
                          {trusted_tls(), {}, attempt.limits}, attempt.envelope, attempt.message);
}

Step replies_to(std::string command, std::string reply) {
  return plays({hears(std::move(command)), says(std::move(reply))});
}
// Starts after the greeting, so that a test can put its own greeting and login in front.
Step delivers() { return plays({smtp_takes_message(), says("250 queued"), smtp_quits()}); }
// AUTH is offered in the clear beside STARTTLS, so a client that logged in too early would be
// noticed.
Step offers_starttls() {
  return plays({says("220 ready"), replies_to("EHLO", "250-hello\r\n250-AUTH PLAIN\r\n250 STARTTLS")});
}

TEST(SmtpTransaction, DoublesLeadingDotsAndAnnouncesSizeAndUtf8) {
  std::string data;
  // The message has 9 bytes, exactly the announced limit. SIZE=9 counts them before the dots are
  // doubled and the missing final line end is added. 251 accepts a recipient just as 250 does.
  EXPECT_THAT(submit({smtp_greets("SIZE 9"), replies_to("MAIL FROM:<a@x.fr> SIZE=9", "250 ok"),
                      replies_to("RCPT TO:<b@x.fr>", "251 forwarded"), replies_to("DATA", "354 go"),
                      hears_until(".", &data), says("250 queued"), smtp_quits()},
                     {.message = ".a\r\n.\r\nb."}),
              Succeeds());
  // Only a dot at the start of a line is doubled; the one after b stays single.
  EXPECT_THAT(data, testing::StartsWith("..a\r\n..\r\nb.\r\n"));

  const Attempt accented{.envelope = {"a@x.fr", {"zoé@x.fr"}}};
  EXPECT_THAT(submit({smtp_greets("SMTPUTF8"), replies_to("MAIL FROM:<a@x.fr> SMTPUTF8", "250 ok"),
                      replies_to("RCPT TO:<zoé@x.fr>", "250 ok"), replies_to("DATA", "354 go"), hears_until("."),
                      says("250 queued"), smtp_quits()},
                     accented),
              Succeeds());
  // Without SMTPUTF8 from the server, an accented address cannot be sent, and the client quits
  // before MAIL.
  EXPECT_THAT(submit({smtp_greets(), smtp_quits()}, accented), FailsWith("invalid_address"));
  // The default message has 7 bytes, over the limit of 6, and is refused before MAIL as well.
  EXPECT_THAT(submit({smtp_greets("SIZE 6"), smtp_quits()}), FailsWith("message_too_large"));
}

TEST(SmtpTransaction, SendsToNobodyWhenSomeRecipientsAreRefused) {
  EXPECT_THAT(
      submit(
          {smtp_greets(), replies_to("MAIL", "250 ok"), replies_to("<b@", "550 unknown"), replies_to("<c@", "250 ok"),
           replies_to("<d@", "452-mailbox\r\n452 full"), replies_to("RSET", "250 ok"), smtp_quits()},
          {.envelope = {"a@x.fr", {"b@x.fr", "c@x.fr", "d@x.fr"}}}),
      FailsWith(
          "recipient_rejected",
          "Le serveur d’envoi a refusé : b@x.fr, d@x.fr. Aucun message n’a été envoyé. (serveur : mailbox full)"));
}

TEST(SmtpTransaction, ReportsEachRefusalWithTheServersWords) {
  // Stops before the answer to DATA, which each case supplies. There 250 counts as a refusal,
  // because only 354 invites the message.
  const Step up_to_data = plays({replies_to("MAIL", "250 ok"), replies_to("RCPT", "250 ok"), hears("DATA")});
  const std::vector<std::tuple<Step, std::string, std::string>> refusals{
      {hears("MAIL"), "553", "sender_rejected"},
      {hears("MAIL"), "552", "message_too_large"},
      {up_to_data, "250", "message_rejected"},
      {smtp_takes_message(), "451", "message_rejected"},
      {smtp_takes_message(), "552", "message_too_large"},
  };
  for (const auto& [before, code, error] : refusals) {
    EXPECT_THAT(submit({smtp_greets(), before, says(code + " no"), smtp_quits()}),
                FailsWith(error, EndsWith("(serveur : no)")));
  }
  // Put into MAIL as it is, the line break would make DATA a command of its own. The script shows
  // that only QUIT follows the greeting.
  EXPECT_THAT(submit({smtp_greets(), smtp_quits()}, {.envelope = {"a@x.fr>\r\nDATA", {}}}),
              FailsWith("invalid_address"));
}

TEST(SmtpTransaction, IsUncertainWithoutAVerdictAndThenSaysNoMore) {
  // Once the final dot is sent, neither silence nor an unreadable answer tells whether the message
  // was accepted.
  const Attempt impatient{.limits = {.verdict = 50ms, .quit = 50ms}};
  EXPECT_THAT(submit({smtp_greets(), smtp_takes_message(), hears_nothing_more()}, impatient),
              FailsWith("send_uncertain"));
  EXPECT_THAT(submit({smtp_greets(), smtp_takes_message(), says("what?"), hears_nothing_more()}),
              FailsWith("send_uncertain"));
  // The verdict has been given, so a QUIT left unanswered does not turn success into failure.
  EXPECT_THAT(
      submit({smtp_greets(), smtp_takes_message(), says("250 queued"), stays_silent()}, {.limits = {.quit = 50ms}}),
      Succeeds());
}

TEST(SmtpTransaction, SendsALargeMessageAsSlowlyAsTheServerReadsIt) {
  // Four times what the system's buffers hold, so that the server's pace sets the client's: the whole takes longer than
  // the step's limit.
  std::string message;
  while (message.size() < 16 * 1024 * 1024) message += std::string(78, 'x') + "\r\n";
  // Reading 1 MiB every 300 ms, the server needs about 16 × 0.3 = 4.8 s for the 16 MiB, more than
  // the 3 s step limit. It must still succeed, because progress is being made.
  const Attempt slow_link{.message = message, .limits = {.step = 3s, .quit = 50ms}};
  const Step up_to_data =
      plays({replies_to("MAIL", "250 ok"), replies_to("RCPT", "250 ok"), replies_to("DATA", "354 go")});

  EXPECT_THAT(submit({smtp_greets(), up_to_data, reads_slowly(message.size(), 1024 * 1024, 300ms), hears("."),
                      says("250 queued"), smtp_quits()},
                     slow_link),
              Succeeds());

  // A server that takes nothing more fails the message once the progress limit has passed.
  std::promise<void> given_up;
  // The step waits on a promise instead of reading, so the connection stays open and the client's
  // writes come to a halt.
  const ScriptedServer stuck{smtp_greets(), up_to_data, [&](Peer&) { given_up.get_future().wait(); }, hangs_up()};
  const auto outcome =
      smtp_transaction({"127.0.0.1", stuck.port(), SecurityMode::Tls, {}},
                       {trusted_tls(), {}, {.step = 3s, .progress = 300ms, .quit = 50ms}}, slow_link.envelope, message);
  // Released only once the outcome is known: an earlier hang-up could end the transaction before
  // the progress limit does. Without this call the script would go on waiting.
  given_up.set_value();
  EXPECT_THAT(outcome, FailsWith("timeout"));
}

TEST(SmtpSession, LogsInWithPlainOrElseLogin) {
  // Stops after the user name, so that each case can choose the server's next answer.
  const Step login = plays({smtp_greets("AUTH LOGIN"), replies_to("AUTH LOGIN", "334 VXNlcg=="), hears("bWU=")});
  // PLAIN is preferred although the server lists LOGIN first, and it sends the credentials along
  // with the command, without a further exchange.
  EXPECT_THAT(
      submit({smtp_greets("AUTH LOGIN PLAIN"), replies_to("AUTH PLAIN AG1lAHB3", "235 ok"), delivers()}, kWithLogin),
      Succeeds());
  EXPECT_THAT(submit({login, says("334 UGFzcw=="), replies_to("cHc=", "235 ok"), delivers()}, kWithLogin), Succeeds());

  const auto refused = FailsWith("auth_failed", "Identifiant ou mot de passe refusé par le serveur.");
  // The server's words repeat what the client sent as its user name, so the error does not quote
  // them.
  EXPECT_THAT(submit({login, says("535 bWU= is unknown"), hears_nothing_more()}, kWithLogin), refused);
  // PLAIN has nothing to add to its first line, so a further challenge is cancelled with an
  // asterisk, and the login counts as refused.
  EXPECT_THAT(submit({smtp_greets("AUTH PLAIN"), replies_to("AUTH", "334 more"), replies_to("*", "501 bye"),
                      hears_nothing_more()},
                     kWithLogin),
              refused);
  // The form with an equals sign is not read as an offer of LOGIN, so no login is attempted.
  EXPECT_THAT(submit({smtp_greets("AUTH=LOGIN"), hears_nothing_more()}, kWithLogin),
              FailsWith("authentication_unsupported"));

  // A server whose back end is down is no proof of a wrong password (RFC 4954).
  const auto busy = FailsWith("network", "Le serveur est occupé ou momentanément indisponible. Réessayez plus tard.");
  EXPECT_THAT(
      submit({smtp_greets("AUTH PLAIN"), replies_to("AUTH", "454 4.7.0 Temporary failure"), hears_nothing_more()},
             kWithLogin),
      busy);
  EXPECT_THAT(submit({login, says("432 4.7.12 A password transition is needed"), hears_nothing_more()}, kWithLogin),
              busy);
}

TEST(SmtpSession, SaysNothingSecretUnlessTheConnectionIsTrulyEncrypted) {
  // Each server is paired with the error it must lead to, and most end by checking that the client
  // says nothing more. That covers STARTTLS missing or refused, a reply slipped in before
  // encryption starts, a certificate for another host, and a greeting that refuses or breaks off.
  const std::vector<std::pair<Step, std::string>> servers{
      {plays({says("220 ready"), replies_to("EHLO", "250-hello\r\n250 AUTH PLAIN"), hears_nothing_more()}),
       "starttls_unavailable"},
      {plays({offers_starttls(), replies_to("STARTTLS", "454 not now"), hears_nothing_more()}), "starttls_unavailable"},
      {plays({offers_starttls(), replies_to("STARTTLS", "220 go\r\n250 injected"), hears_nothing_more()}), "protocol"},
      {plays({offers_starttls(), replies_to("STARTTLS", "220 go"), starts_tls_as_another_host()}), "tls_certificate"},
      // What was announced in the clear is forgotten.
      {plays({offers_starttls(), replies_to("STARTTLS", "220 go"), starts_tls(), replies_to("EHLO", "250 hello"),
              hears_nothing_more()}),
       "authentication_unsupported"},
      {plays({says("554 go away"), hears_nothing_more()}), "protocol"},
      {plays({[](Peer& peer) { peer.write("220 rea"); }, hangs_up()}), "protocol"},
  };
  // The attempt carries credentials, so each server is one to which the client would have
  // something secret to say.
  for (const auto& [server, error] : servers) EXPECT_THAT(submit({server}, kWithStarttls), FailsWith(error));
  EXPECT_THAT(submit({stays_silent()}, {.limits = {.step = 50ms}}), FailsWith("timeout"));
}

}  // namespace
}  // namespace velmor::test
