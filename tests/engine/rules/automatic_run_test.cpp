/*
 * Checks the runs that apply the saved rules to newly arrived mail without being asked. Most tests
 * call start_with(), whose first run records how far the inbox had got, then deliver mail through
 * `other` and compare the counts, the history and the mailboxes after run(). The threshold and the
 * memory of handled messages are stored, so the tests restart the program, cut the connection or
 * make the state unreadable to see that no message is lost or treated twice. `shift` moves the
 * clock where the age of a rule matters.
 */
#include <future>

#include "engine/mail_changed.hpp"
#include "support/rules_fixture.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

/// Scanned, applied and failed.
Json counts(const Reply& outcome) { return pick(outcome.value(), {"scanned", "applied", "failed"}); }

class AutomaticRun : public RulesFixture {
 protected:
  /// The first run only sets the threshold.
  void start_with(const std::vector<Json>& rules) {
    save(rules);
    // ASSERT_EQ needs a function that returns void, and a failure leaves only this helper, not the
    // test that called it.
    ASSERT_EQ(counts(run()), (Json{0, 0, 0}));
  }

  /// "rule subject: actions", oldest first.
  std::vector<std::string> history() {
    // The program lists the newest entry first, so inserting each at the front restores the order
    // of events. A closing "!" marks an entry whose status is not "ok", and nothing follows the
    // colon when no action was done.
    std::vector<std::string> lines;
    for (const Json& entry : program.ok("rules_history")) {
      lines.insert(lines.begin(),
                   fmt::format("{} {}: {}{}", entry["ruleId"].get<std::string>(), entry["subject"].get<std::string>(),
                               fmt::join(entry["actions"].get<std::vector<std::string>>(), ", "),
                               entry["status"] == "ok" ? "" : "!"));
    }
    return lines;
  }
};

TEST_F(AutomaticRun, SparesOldMailAndHandlesEachNewMessageOnceAcrossARestart) {
  other.append("INBOX", mails("old", 50));
  start_with({rule("all", when("subject", "isNotEmpty"), {action("markRead")})});
  other.append("INBOX", mails("new", 1203));

  // One run takes at most 1000 messages. The other 203 wait for the next, which must find its
  // place again from the stored state, since the program restarts in between.
  EXPECT_EQ(counts(run()), (Json{1000, 1000, 0}));
  program.restart();
  EXPECT_EQ(counts(run()), (Json{203, 203, 0}));
  EXPECT_EQ(counts(run()), (Json{0, 0, 0}));
  EXPECT_THAT(relay.take_commands("UID STORE"), SizeIs(1203));
  EXPECT_THAT(other.search("INBOX", "UNSEEN SUBJECT old"), SizeIs(50));
  EXPECT_THAT(other.search("INBOX", "SEEN"), SizeIs(1203));
  EXPECT_THAT(history(), SizeIs(1203));

  const Json status = program.ok("rules_status").at(0);
  EXPECT_EQ(pick(status, {"accountId", "readOnly", "activeRules", "manual"}), (Json{account, false, 1, nullptr}));
  // These are the figures of the second run: the third had nothing to scan and did not overwrite
  // them.
  EXPECT_EQ(pick(status["auto"], {"scanned", "applied", "lastError"}), (Json{203, 203, nullptr}));

  // Same subject as one of the 1203 above but a new UID. It is past the threshold and so is
  // scanned, then recognised and left alone.
  other.append("INBOX", {mail("new-7")});
  EXPECT_EQ(counts(run()), (Json{1, 0, 0})) << "a message that comes back is known by its Message-ID";
}

TEST_F(AutomaticRun, FollowsEachChangeOfTheInboxBeforeTheInterfaceHearsOfIt) {
  const auto rules_applied_after_a_change = [&] {
    mail_changed_callback(program.engine(), account, MailNews::Heard);
    EXPECT_EQ(program.wait_for_event("mail-changed"), account);
    // Read as soon as "mail-changed" arrives, so an event of the rules is found here only if they
    // ran first. During the outage the interface is still told of the change.
    return program.events("rules-applied");
  };
  start_with({rule("r", subject_has("m"), {action("archive")})});
  other.append("INBOX", {mail("m")});
  go_down_at("", 1);
  EXPECT_THAT(rules_applied_after_a_change(), IsEmpty());
  come_back();
  EXPECT_THAT(rules_applied_after_a_change(), ElementsAre(account));
  EXPECT_THAT(other.search("Archive"), SizeIs(1));
  EXPECT_THAT(rules_applied_after_a_change(), SizeIs(1));
}

TEST_F(AutomaticRun, TriesRulesInOrderUntilOneStopsOrMoves) {
  // Each message shows one way through the list. a stops at "stop" because of stopAfter, b at
  // "move" because it leaves the inbox, while c and d go on to "last". The first two rules would
  // trash a if the disabled state or the account filter were ignored.
  start_with({rule("off", subject_has("a"), {action("trash")}, {{"enabled", false}}),
              rule("elsewhere", subject_has("a"), {action("trash")}, {{"accounts", {"other"}}}),
              rule("stop", subject_has("a"), {action("addFlag")}, {{"stopAfter", true}}),
              rule("move", subject_has("b"), {action("archive"), action("markRead")}),
              rule("lost", subject_has("c"), {move_to("Disparu"), action("addFlag")}),
              rule("stay", subject_has("d"), {move_to("INBOX")}),
              rule("last", when("subject", "isNotEmpty"), {action("markImportant")})});
  other.append("INBOX", {mail("a"), mail("b"), mail("c"), mail("d")});

  const Reply outcome = run();
  // Six rules ran on the four messages. "lost" is the failure, though it still adds its flag, and
  // "stay" counts as applied with no action because d is already in the inbox.
  EXPECT_EQ(counts(outcome), (Json{4, 5, 1}));
  EXPECT_EQ(outcome->at("errors"), Json::array({"Dossier de destination introuvable."}));
  EXPECT_THAT(history(),
              ElementsAre("stop a: Drapeau ajouté", "move b: Marqué comme lu, Archivé", "lost c: Drapeau ajouté!",
                          "last c: Marqué comme important", "stay d: ", "last d: Marqué comme important"));
  EXPECT_EQ(other.search("INBOX", "FLAGGED"), (Uids{1, 3}));
  EXPECT_EQ(other.search("INBOX", "KEYWORD $Important"), (Uids{3, 4}));
  EXPECT_THAT(other.search("Archive", "SEEN SUBJECT b"), SizeIs(1));
  // Only a job started by hand has a run id. For an automatic run it is null.
  EXPECT_EQ(pick(program.ok("rules_history").at(0), {"accountId", "folder", "uid", "sender", "trigger", "runId"}),
            (Json{account, "INBOX", 4, "Jean <jean@exemple.fr>", "auto", nullptr}));
  EXPECT_THAT(read_file(program.journal_file()),
              HasSubstr("[rules] compte acc-1 : Dossier de destination introuvable."));
}

TEST_F(AutomaticRun, DownloadsABodyOnlyWhenNeededAndOnlyOnce) {
  // The body condition comes before the subject condition on purpose: the run has to test the
  // subject first, or it would download the body of "devis" for nothing.
  const auto on_body = [](const char* id, const Json& condition, const char* type) {
    return rule(id, {}, {action(type)}, {{"conditions", {condition, subject_has("facture")}}});
  };
  // The search ignores case and sees the text without its markup, so "à PAYER" is found in "À
  // <b>payer</b>" and "<b>" is not.
  start_with({on_body("text", when("body", "contains", "à PAYER"), "addFlag"),
              on_body("markup", when("body", "contains", "<b>"), "trash"),
              on_body("file", when("hasAttachments", "isNotEmpty"), "markImportant")});
  const std::string html = "Content-Type: text/html; charset=utf-8\r\n" + mail("facture-html", "À <b>payer</b>");
  const std::string with_file =
      "Content-Type: multipart/mixed; boundary=b\r\n" +
      mail("facture-pdf", "--b\r\n\r\nVoir\r\n--b\r\nContent-Type: application/pdf; name=f.pdf\r\n\r\n%PDF\r\n--b--");
  other.append("INBOX", {mail("devis", "à payer"), html, with_file});

  EXPECT_EQ(counts(run()), (Json{3, 2, 0}));
  // Three rules ask about the body, yet each invoice is fetched once and "devis" never. PEEK keeps
  // the messages unread.
  EXPECT_THAT(relay.take_commands("BODY.PEEK[]"), ElementsAre(HasSubstr("FETCH 2 "), HasSubstr("FETCH 3 ")));
  EXPECT_THAT(history(), ElementsAre("text facture-html: Drapeau ajouté", "file facture-pdf: Marqué comme important"));
  EXPECT_THAT(other.search("INBOX", "SEEN"), IsEmpty());
}

TEST_F(AutomaticRun, TellsOfNoMoveWhenTheMessageHasGone) {
  start_with({rule("body", when("body", "contains", "jamais"), {action("trash")}),
              rule("move", subject_has("m"), {action("archive")})});
  other.append("INBOX", mails("m", 2));
  // Both messages vanish when the run asks for the folder list. m-1 keeps an entry that names no
  // action, since claiming an archive would be false, and m-2 counts as scanned but leaves no
  // line.
  at_command("LIST", 1, [&] {
    other.expunge("INBOX", 1);
    other.expunge("INBOX", 2);
  });
  EXPECT_EQ(counts(run()), (Json{2, 1, 0}));
  EXPECT_THAT(history(), ElementsAre("move m-1: "));
}

TEST_F(AutomaticRun, LosesAndRepeatsNothingWhereverTheConnectionIsCut) {
  start_with({rule("flag", when("body", "contains", "bonjour"), {action("addFlag")}),
              rule("file", subject_has("-"), {action("markRead"), action("archive")})});
  std::size_t delivered = 0;
  // The growing number gives each delivery new subjects, m0 then m2 and so on, so equal history
  // lines can only come from a repeated rule.
  const auto deliver = [&] {
    other.append("INBOX", mails(fmt::format("m{}", delivered), 2));
    delivered += 2;
  };
  deliver();
  // Empties the record of commands, so that the size read after the run is the number of commands
  // that one full run sends. Each of them is then cut in turn, once before the server acts and
  // once after.
  relay.take_commands();
  ASSERT_EQ(counts(run()), (Json{2, 4, 0}));
  const int steps = static_cast<int>(relay.take_commands().size());

  for (int step = 1; step <= steps; ++step) {
    for (const Fate fate : {Fate::CutBefore, Fate::CutAfter}) {
      SCOPED_TRACE(fmt::format("step {}, cut {}", step, fate == Fate::CutBefore ? "before" : "after"));
      program.ok("rules_history_clear");
      deliver();
      go_down_at("", step, fate);
      const Reply cut = run();
      // Either the run could not begin at all, or it reports the outage as its single error. An
      // outage must not be counted as a failed rule, as the message is to be tried again.
      EXPECT_TRUE(!cut || (cut->at("errors").size() == 1 && cut->at("failed") == 0));
      EXPECT_NE(program.ok("rules_status")[0]["auto"]["lastError"], nullptr);

      come_back();
      EXPECT_EQ(run().value()["errors"], Json::array());
      ASSERT_THAT(other.search("INBOX"), IsEmpty());
      // The archive must hold exactly what was delivered: fewer would be a loss, more a message
      // moved twice.
      ASSERT_THAT(other.search("Archive"), SizeIs(delivered));
      ASSERT_THAT(other.search("Archive", "SEEN FLAGGED"), SizeIs(delivered));
      const auto lines = history();
      // A success may be told once only. Entries marked "!" may repeat, since an interrupted
      // attempt is followed by another.
      for (const auto& line : lines) EXPECT_TRUE(line.ends_with('!') || std::ranges::count(lines, line) == 1) << line;
    }
  }
}

TEST_F(AutomaticRun, TellsOfNoOutageWhenTheProgramEndsInMidRun) {
  start_with({rule("r", subject_has("m"), {action("markRead")})});
  for (const std::string held : {"UID FETCH", "UID STORE"}) {
    SCOPED_TRACE(held);
    other.append("INBOX", {mail("m " + held)});
    std::promise<void> reached;
    std::promise<void> released;
    // The server holds the command back until the program has ended.
    at_command(held, 1, [&, released = released.get_future().share()] {
      reached.set_value();
      released.wait();
    });
    mail_changed_callback(program.engine(), account, MailNews::Heard);
    // Makes sure that the run is stuck on the held command before the program is ended. The
    // promise is fulfilled only after the restart, so the old run gets no answer.
    reached.get_future().wait();
    program.restart();
    released.set_value();

    EXPECT_EQ(counts(run()), (Json{1, 1, 0})) << "the message is left to the next run";
  }
  EXPECT_THAT(other.search("INBOX", "SEEN"), SizeIs(2));
  EXPECT_FALSE(std::filesystem::exists(program.journal_file())) << "an end is no outage";
}

TEST_F(AutomaticRun, SparesMailOlderThanItsRuleOrItsNumbering) {
  start_with({});
  other.append("INBOX", {mail("before-any-rule")});
  // With no rule saved nothing is scanned, and this message stays out of the later runs too: the
  // next one scans a single message.
  EXPECT_EQ(counts(run()), (Json{0, 0, 0}));

  other.append("INBOX", {mail("before-the-late-rule")});
  const Json early = rule("early", subject_has("-"), {action("addFlag")});
  save({early});
  // Puts an hour between the message and the second rule, which would otherwise be created within
  // moments of each other. The message is then scanned, but only "early" may act on it.
  shift = std::chrono::hours(1);
  save({early, rule("late", subject_has("-"), {action("trash")})});
  EXPECT_EQ(counts(run()), (Json{1, 1, 0}));

  other.append("INBOX", {mail("before-the-renumbering")});
  // The stored number no longer agrees with the server's, as after a renumbering. The dereference
  // relies on the earlier runs having stored one. The next run may only set a new threshold, and
  // the second shows that the message is not picked up late.
  ASSERT_THAT(program.engine().rules.update_inbox_mark(account, [](InboxMark& mark) { ++*mark.uid_validity; }),
              Succeeds());
  EXPECT_EQ(counts(run()), (Json{0, 0, 0}));
  EXPECT_EQ(counts(run()), (Json{0, 0, 0}));
  EXPECT_THAT(history(), ElementsAre("early before-the-late-rule: Drapeau ajouté"));
}

TEST_F(AutomaticRun, SparesWhatArrivedInConsultationMode) {
  start_with({rule("r", subject_has("m"), {action("trash")})});
  // An update restarts the watchers, whose connection the relay could not carry.
  program.ok("mail_watch_configure", {{"mode", "manual"}});
  // Consultation mode can be left by its own command or by an update of the account, and both must
  // put the mail received meanwhile behind the threshold.
  for (const bool by_update : {false, true}) {
    program.ok("account_set_read_only", {{"accountId", account}, {"readOnly", true}});
    other.append("INBOX", {mail("m")});
    // Forgets earlier commands, so that the check after the run proves that a blocked run sends
    // nothing to the server.
    relay.take_commands();
    EXPECT_THAT(run().value()["blocked"].get<std::string>(), HasSubstr("Mode consultation activé"));
    EXPECT_THAT(relay.take_commands(), IsEmpty());

    if (by_update) {
      program.ok(
          "account_update",
          {{"accountId", account}, {"account", as_json(relay.account())}, {"password", ""}, {"smtpPassword", ""}});
    } else {
      program.ok("account_set_read_only", {{"accountId", account}, {"readOnly", false}});
    }
    EXPECT_EQ(counts(run()), (Json{0, 0, 0}));
  }
  EXPECT_THAT(other.search("INBOX"), SizeIs(2));
}

TEST_F(AutomaticRun, SparesItEvenAfterACrashJustAsThatModeEnds) {
  start_with({rule("r", subject_has("m"), {action("trash")})});
  const auto accounts_file = program.data() / "accounts.json";
  const std::string unlocked = read_file(accounts_file);
  program.ok("account_set_read_only", {{"accountId", account}, {"readOnly", true}});
  other.append("INBOX", {mail("m")});

  // The command stops at its commit, and the list is the one that it would have written.
  write_file(accounts_file, unlocked);
  // The command fails because the file changed under it, but what spares the mail must already be
  // stored by then. After the restart the account is unlocked, and only that stored state tells
  // that m arrived before.
  EXPECT_THAT(program.call("account_set_read_only", {{"accountId", account}, {"readOnly", false}}),
              FailsWith("accounts_changed"));
  program.restart();
  EXPECT_EQ(counts(run()), (Json{0, 0, 0}));
}

TEST_F(AutomaticRun, FailsAndLosesNoMailWhileItsStateCannotBeRead) {
  start_with({rule("r", subject_has("m"), {action("markRead")})});
  other.append("INBOX", {mail("m")});
  const auto state = program.data() / "rules-state.json";
  std::filesystem::rename(state, program.data() / "aside");
  // A link that points to itself exists but cannot be opened, which differs from a missing file.
  // If the run took this for an empty state, it would set a new threshold and m would never be
  // handled.
  std::filesystem::create_symlink(state.filename(), state);
  EXPECT_THAT(run(), FailsWith("rules_storage", "Le fichier des règles n’a pas pu être lu."));

  std::filesystem::rename(program.data() / "aside", state);
  EXPECT_EQ(counts(run()), (Json{1, 1, 0}));
}

TEST_F(AutomaticRun, IgnoresARuleDeletedWhileItWaitedForItsTurn) {
  start_with({rule("r", subject_has("m"), {action("trash")})});
  other.append("INBOX", {mail("m")});
  // Holding the account's lock keeps the run waiting while its rule is deleted. The run must
  // therefore read the rules after it gets its turn, not when it is called.
  auto turn = program.engine().automatic_rules.account_rules_lock(account);
  auto waiting = program.start("rules_run", {{"accountId", account}});
  // A round trip to the server, by whose end the run has long been waiting.
  program.ok("mail_folders", {{"accountId", account}});
  save({});
  // Has to come before waiting.get(), which would otherwise wait forever for a run that cannot get
  // the lock.
  turn.unlock();
  EXPECT_EQ(counts(waiting.get()), (Json{0, 0, 0}));
  EXPECT_THAT(other.search("INBOX"), SizeIs(1));
}

TEST_F(AutomaticRun, StopsAStoredRuleAtAnActionThatDoesNotExistYet) {
  start_with({});
  const Json stored = rule("r", subject_has("m"), {action("trash"), action("addFlag"), action("autoReply")});
  // Written straight to the file, not through save(). The move to the trash is kept for last
  // although it is listed first, so the unknown action stops the rule after the flag and before
  // the message leaves the inbox.
  write_file(program.data() / "rules.json", Json::array({stored}).dump());
  other.append("INBOX", {mail("m")});
  EXPECT_EQ(run().value()["errors"], Json::array({"Action non disponible."}));
  EXPECT_EQ(other.search("INBOX", "FLAGGED"), Uids{1});
}

}  // namespace
}  // namespace velmor::test
