/*
 * Plays SMTP and IMAP conversations step by step against the program, to check that a message goes
 * out once however often its sendId is repeated and wherever a connection breaks. use() must come
 * first in a test: it points a newly seeded account at the scripted servers and sets the
 * account_id that start() and send() rely on. start() returns a future, so a test can act while a
 * sending is held up; send() waits for the reply.
 */
#include <latch>

#include "support/imap_script.hpp"
#include "support/matchers.hpp"
#include "support/smtp_script.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

using testing::HasSubstr;

// One whole session without login, from greeting to QUIT. A test lists it once for each message
// that it expects to be submitted.
Step delivers() { return plays({smtp_greets(), smtp_takes_message(), says("250 queued"), smtp_quits()}); }

/// Holds a script at one point, so that the test can act while the program waits there.
class Pause {
 public:
  // The step keeps a pointer to this object, so the Pause must be declared before the server that
  // plays it. A latch cannot be reset, so a Pause serves for one stop only.
  Step step() {
    return [this](Peer&) {
      reached_.count_down();
      resumed_.wait();
    };
  }
  void wait_until_reached() { reached_.wait(); }
  void resume() { resumed_.count_down(); }

 private:
  std::latch reached_{1};
  std::latch resumed_{1};
};

class Sending : public testing::Test {
 protected:
  /// Without an IMAP server the account is in consultation mode, and no copy is filed.
  void use(const ScriptedServer& smtp, const ScriptedServer* imap = nullptr,
           SmtpSettings settings = {.authenticate = false}) {
    settings.host = "127.0.0.1";
    settings.port = smtp.port();
    // Each call seeds another account, so a loop can call use() again with new servers and does
    // not reuse the account of the round before.
    account_id = program.seed_account({.email = "a@x.fr",
                                       .imap = imap ? imap->settings() : ImapSettings{.username = "alice"},
                                       .read_only = imap == nullptr,
                                       .smtp = settings});
  }
  std::future<Reply> start(const std::string& send_id) {
    return program.start("mail_send",
                         {{"accountId", account_id}, {"message", {{"sendId", send_id}, {"to", {"b@x.fr"}}}}});
  }
  Reply send(const std::string& send_id) { return start(send_id).get(); }

  TestProgram program;
  std::string account_id;
};

Step imap_lists_sent() { return plays({hears("LIST"), says(R"(* LIST (\Sent) "/" "Sent")"), says("$tag OK listed")}); }

/// Up to the end of the message, which is left unanswered.
Step imap_takes_copy() {
  // The first empty line parts the headers from the body, so a second one is awaited to reach the
  // end.
  return plays(
      {imap_lists_sent(), hears(R"(APPEND "Sent" (\Seen) {)"), says("+ go"), hears_until(""), hears_until("")});
}

TEST_F(Sending, ARequestRepeatedAtAnyMomentIsSubmittedOnce) {
  Pause before_verdict;
  Pause before_copy;
  // The script holds a single session: a second submission of the same message would find nobody
  // to play it.
  const ScriptedServer smtp{smtp_greets(), smtp_takes_message(), before_verdict.step(), says("250 queued"),
                            smtp_quits()};
  const ScriptedServer imap{logs_in(), names_namespaces(), imap_takes_copy(), before_copy.step(),
                            says("$tag OK stored")};
  use(smtp, &imap);

  auto first = start("s");
  before_verdict.wait_until_reached();
  // The message has been handed over but not yet answered, so a repeat is turned away. The spaces
  // are trimmed, which makes " s " the same sending as "s".
  EXPECT_THAT(send(" s "), FailsWith("send_in_progress"));
  before_verdict.resume();
  before_copy.wait_until_reached();
  // The server has accepted the message but the copy is still under way, so a repeat gets an
  // answer at once instead of being refused.
  const Reply provisional = send("s");
  before_copy.resume();

  const Json outcome = first.get().value();
  EXPECT_EQ(outcome["copy"]["status"], "saved");
  // The provisional answer has the final messageId, with the copy counted as failed and no detail,
  // since nothing is known of it yet.
  EXPECT_EQ(provisional.value(),
            (Json{{"messageId", outcome["messageId"]}, {"copy", {{"status", "failed"}, {"detail", ""}}}}));
  // Once all is over, a repeat returns the recorded outcome, now with the copy saved.
  EXPECT_EQ(send("s").value(), outcome);
  EXPECT_THAT(send("s_"), FailsWith("invalid_configuration", "Identifiant d’envoi invalide."));
}

TEST_F(Sending, ACutAtAnyStepIsReportedForWhatItIsAndTheNextAttemptWorks) {
  const std::vector<Step> conversation{says("220 ready"),
                                       hears("EHLO"),
                                       says("250-hello\r\n250 STARTTLS"),
                                       hears("STARTTLS"),
                                       says("220 go"),
                                       starts_tls(),
                                       hears("EHLO"),
                                       says("250-hello\r\n250 AUTH PLAIN"),
                                       hears("AUTH PLAIN"),
                                       says("235 ok"),
                                       hears("MAIL"),
                                       says("250 ok"),
                                       hears("RCPT"),
                                       says("250 ok"),
                                       hears("DATA"),
                                       says("354 go"),
                                       hears_until("."),
                                       says("250 queued")};
  // The conversation has 18 steps. With 17 played, the server has read the final dot but given no
  // verdict; with 16, it has just said 354.
  const std::size_t after_final_dot = conversation.size() - 1;
  const std::size_t after_go_ahead = after_final_dot - 1;

  // The bound is included: in the last round the whole conversation is played and the cut falls
  // after the verdict, where QUIT would come.
  for (std::size_t played = 0; played <= conversation.size(); ++played) {
    SCOPED_TRACE(played);
    const bool confirmed = played == conversation.size();
    // After the cut the script holds a full conversation for the second attempt. When the message
    // was already confirmed it holds none, because the repeat must be answered without a new
    // submission.
    const ScriptedServer smtp{plays({conversation.begin(), conversation.begin() + played}), hangs_up(),
                              confirmed ? plays({}) : plays({plays(conversation), smtp_quits()})};
    use(smtp, nullptr, {.security = SecurityMode::Starttls, .authenticate = true, .same_credentials = true});
    const std::string send_id = std::to_string(played);

    const Reply cut = send(send_id);

    if (confirmed) {
      EXPECT_THAT(cut, Succeeds());
    } else if (played == after_go_ahead) {
      // The client may have written its final dot before it learns of the cut.
      EXPECT_THAT(cut, testing::AnyOf(FailsWith("network"), FailsWith("send_uncertain")));
    } else {
      // Before the final dot the server cannot have accepted the message, so the failure is a
      // plain network error. After it, the message may have been accepted.
      EXPECT_THAT(cut, FailsWith(played == after_final_dot ? "send_uncertain" : "network"));
    }
    // The same sendId can be used again after a failure, even an uncertain one. The copy is
    // skipped because this account has no IMAP server.
    EXPECT_EQ(send(send_id).value()["copy"]["status"], "skipped");
  }
}

TEST_F(Sending, ACutAtAnyStepOfTheCopyLeavesTheMessageSentOnce) {
  // The refusal of NAMESPACE is not fatal: the client goes on to LIST. In the last round all 12
  // steps are played, so the server has the whole message but cuts before confirming it.
  const std::vector<Step> conversation{starts_tls(),       says("* OK ready"),
                                       hears("LOGIN"),     says("$tag OK in"),
                                       hears("NAMESPACE"), says("$tag NO unknown"),
                                       hears("LIST"),      says("* LIST (\\Sent) NIL Sent\r\n$tag OK listed"),
                                       hears("APPEND"),    says("+ go"),
                                       hears_until(""),    hears_until("")};

  for (std::size_t played = 0; played <= conversation.size(); ++played) {
    SCOPED_TRACE(played);
    // Two messages, two sessions: the repeated sendId must not use up one of them.
    const ScriptedServer smtp{delivers(), delivers()};
    const ScriptedServer imap{plays({conversation.begin(), conversation.begin() + played}), hangs_up(),
                              plays(conversation), says("$tag OK stored")};
    use(smtp, &imap);
    const std::string send_id = std::to_string(played);

    const Json outcome = send(send_id).value();
    EXPECT_EQ(outcome["copy"]["status"], "failed");
    // A repeat returns the recorded failure and does not try the copy again; otherwise it would
    // consume the IMAP conversation meant for the next message.
    EXPECT_EQ(send(send_id).value(), outcome);
    // The broken connection is not reused: a new message opens a new session and files its copy.
    EXPECT_EQ(send("next-" + send_id).value()["copy"]["status"], "saved");
  }
}

TEST_F(Sending, TheCopyIsTriedAgainOnlyWhenItIsKnownNotToBeStored) {
  const Step stores = plays({logs_in(), names_namespaces(), imap_takes_copy(), says("$tag OK stored")});
  // One session for each of the five sendIds. The copy is attempted again for two of them, the
  // message is not submitted again.
  const ScriptedServer smtp(std::vector<Step>(5, delivers()));
  // The connection stays open between messages, and NOOP checks it before it is used again. In a
  // retry, stores begins with a new login.
  const ScriptedServer imap{stores,
                            // Refused, then cut before the message: each time a new session tries again.
                            answers("NOOP"), imap_takes_copy(), says("$tag NO later"), hears_nothing_more(), stores,
                            answers("NOOP"), imap_lists_sent(), hears("APPEND"), hangs_up(), stores,
                            // The answer is lost. The next connection is the next message's, and finds no folder.
                            answers("NOOP"), imap_takes_copy(), hangs_up(), logs_in(), names_namespaces(),
                            hears("LIST"), says("$tag OK none"), answers("CAPABILITY"),
                            refuses(R"(CREATE "Sent")", "[NOPERM] Permission denied")};
  use(smtp, &imap);

  for (const char* send_id : {"first", "refused", "cut"}) EXPECT_EQ(send(send_id).value()["copy"]["status"], "saved");
  // The server had the whole message when it hung up, so it may have stored it. A second attempt
  // could file it twice, and the copy is reported as failed instead.
  const Json lost = send("lost").value()["copy"];
  EXPECT_EQ(lost["status"], "failed");
  EXPECT_THAT(lost["detail"].get<std::string>(), HasSubstr("Le serveur ne répond pas."));
  EXPECT_THAT(send("next").value()["copy"]["detail"].get<std::string>(),
              HasSubstr(": Le serveur ne vous autorise pas à créer le dossier « Envoyés »"));
}

TEST_F(Sending, TellsWhyTheServerRefusedTheCopy) {
  const ScriptedServer smtp{delivers()};
  // The refusal comes in place of the go-ahead, so the message itself is not sent to the IMAP
  // server. The detail quotes the server's text without the bracketed code.
  const ScriptedServer imap{logs_in(), names_namespaces(), imap_lists_sent(), hears(R"(APPEND "Sent" (\Seen) {)"),
                            says("$tag NO [OVERQUOTA] Over quota")};
  use(smtp, &imap);
  EXPECT_EQ(send("full").value()["copy"]["detail"],
            "Le message est parti, mais sa copie n’a pas pu être enregistrée dans « Envoyés » : Le serveur a refusé "
            "l’opération. (serveur : Over quota)");
}

}  // namespace
}  // namespace velmor::test
