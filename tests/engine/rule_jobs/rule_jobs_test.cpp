/*
 * Drives rule jobs started by hand through their whole life and compares the previewed plan with
 * the report, the events, the stored history and the mailboxes as the second client `other` finds
 * them. A test delivers mail, saves rules, calls scan() to get a plan, then apply() to carry it
 * out. The order matters, because scan() stores the job id that start_apply() sends. Hooks on the
 * nth matching IMAP command cancel the job, alter the mailbox or cut the connection at a chosen
 * point of the scan or the apply.
 */
#include "support/process.hpp"
#include "support/rules_fixture.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

class RuleJob : public RulesFixture {
 protected:
  // Returns on whatever phase ends the work: "ready" after a scan, "done" after an apply,
  // "cancelled" in either case. Null has to be passed over, since a dismissed job is published as
  // a null event.
  Json settled() {
    return program.wait_for_event("rule-job-changed", [](const Json& job) {
      return !job.is_null() && job["phase"] != "scanning" && job["phase"] != "applying";
    });
  }

  /// The job once its scan has ended.
  Json scan(const Json& rule_id = nullptr) {
    job_id = program.ok("rules_job_start", {{"ruleId", rule_id}})["jobId"];
    return settled();
  }

  // at(0) throws when there is no plan, so a test that expects one stops here instead of comparing
  // nulls. With several plans only the first is seen.
  Json plan() { return program.ok("rules_job_plans").at(0); }
  Reply start_apply() { return program.call("rules_job_apply", {{"jobId", job_id}}); }

  /// The report, once the automatic run that follows the apply has ended too.
  Json apply() {
    EXPECT_THAT(start_apply(), Succeeds());
    const Json job = settled();
    EXPECT_EQ(job["phase"], "done");
    program.wait_for_event("mail-changed");
    return job["reports"].at(0);
  }

  // The archive is listed before the mark, yet the job sends UID STORE ahead of UID MOVE. Tests
  // rely on this when they count one command of each kind per batch.
  void save_archiving_rule() { save({rule("file", subject_has("m"), {action("archive"), action("markRead")})}); }

  // Replaced by each scan and kept when a job is cancelled or applied, so start_apply() can also
  // name a job that must be refused.
  Json job_id;
};

/// Concerned, done, failed and skipped.
Json message_counts(const Json& report) {
  // The last three add up to the first: a message that was never attempted is skipped, not failed.
  // For example 60 = 49 + 1 + 10.
  return pick(report, {"concerned", "messagesOk", "messagesFailed", "skipped"});
}

/// "rule: labels and reasons" for each rule of each item.
std::vector<std::string> lines_of(const Json& plan) {
  // Blocking reasons follow the action labels on the same line, so a rule that can do nothing
  // still shows up, as "b lost: Dossier…" does. The lines keep the order of the plan, newest
  // message first.
  std::vector<std::string> lines;
  for (const Json& item : plan["items"]) {
    for (const Json& planned : item["rules"]) {
      auto texts = column(planned["actions"], "label").get<std::vector<std::string>>();
      for (const Json& reason : planned["blocked"]) texts.push_back(reason);
      lines.push_back(fmt::format("{} {}: {}", item["subject"].get<std::string>(), planned["ruleId"].get<std::string>(),
                                  fmt::join(texts, ", ")));
    }
  }
  return lines;
}

TEST_F(RuleJob, PreviewsWithoutChangingAnythingThenDoesExactlyThat) {
  other.append("INBOX", {mail("a"), mail("b"), mail("c"), mail("d"), mail("e")});
  save({rule("read", subject_has("a"), {action("markRead"), action("addFlag")}),
        rule("unread", subject_has("a"), {action("archive"), action("markUnread")}),
        rule("never", subject_has("a"), {action("trash")}), rule("lost", subject_has("b"), {move_to("Disparu")}),
        rule("same", subject_has("c"), {action("removeFlag")}),
        rule("bin", when("body", "isNotEmpty"), {action("trash")},
             {{"conditions", {when("body", "isNotEmpty"), subject_has("d")}}})});

  // Of the messages a to e, with UIDs 1 to 5, four match a rule. c has no flag to remove and
  // counts as already done, and b only has a missing folder, which leaves a and d as executable.
  EXPECT_EQ(pick(scan(), {"phase", "executable", "progress", "ruleName"}), (Json{"ready", 2, nullptr, nullptr}));
  EXPECT_EQ(pick(plan(), {"scanned", "total", "matched", "alreadyDone", "alreadyHandled"}), (Json{5, 5, 4, 1, 0}));
  const std::string lost = "Dossier « Disparu » introuvable sur ce compte : le message reste en place.";
  // Rule "never" is absent because "unread" archives a first, and a move ends the rules for that
  // message.
  EXPECT_THAT(lines_of(plan()), ElementsAre("d bin: Mettre à la corbeille « Corbeille »", "b lost: " + lost,
                                            "a read: Marquer comme lu, Ajouter un drapeau",
                                            "a unread: Marquer comme non lu, Archiver dans « Archives »"));
  EXPECT_THAT(other.search("INBOX", "UNSEEN UNFLAGGED"), SizeIs(5));
  EXPECT_FALSE(std::filesystem::exists(program.data() / "rules-state.json"));

  // d2 would match "bin", but it arrived after the scan. An apply is bound to the plan, so d2 must
  // still be in the inbox afterwards as UID 6.
  other.append("INBOX", {mail("d2")});
  const Json report = apply();
  EXPECT_EQ(message_counts(report), (Json{2, 2, 0, 0}));
  // Three rules ran: "read" and "unread" with two actions each on a, and "bin" with one on d,
  // hence five actions. The missing folder is reported as blocked and not as a failed action.
  EXPECT_EQ(pick(report, {"rulesApplied", "actionsOk", "actionsFailed", "blocked"}), (Json{3, 5, 0, {lost}}));
  EXPECT_EQ(other.search("INBOX"), (Uids{2, 3, 5, 6}));
  // Both rules leave their trace on a: the flag comes from "read", while "unread" undoes its read
  // mark before archiving.
  EXPECT_THAT(other.search("Archive", "UNSEEN FLAGGED SUBJECT a"), SizeIs(1));
  EXPECT_THAT(other.search("Trash", "SUBJECT d"), SizeIs(1));

  EXPECT_EQ(program.ok("rules_runs"), Json::array({report}));
  EXPECT_THAT(program.events("rules-run-finished"), ElementsAre(report));
  EXPECT_THAT(program.events("rules-applied"), ElementsAre(account));
  EXPECT_EQ(pick(program.ok("rules_history").at(0), {"ruleId", "actions", "trigger", "runId"}),
            (Json{"unread", Json::array({"Marqué comme non lu", "Archivé"}), "manual", report["runId"]}));
  // Applying uses up the plans, and the same job id cannot be applied a second time.
  EXPECT_EQ(program.ok("rules_job_plans"), Json::array());
  EXPECT_THAT(start_apply(), FailsWith("rules_busy", "Ce traitement a déjà été lancé."));

  // This d is recognised as the one already sent to the trash. Two messages match "bin", d2 and d,
  // and one of them counts as already handled.
  other.append("INBOX", {mail("d")});
  scan("bin");
  EXPECT_EQ(pick(plan(), {"ruleName", "matched", "alreadyHandled"}), (Json{"bin", 2, 1})) << "brought back by the user";
  program.ok("rules_job_dismiss");
  EXPECT_EQ(program.events("rule-job-changed").back(), nullptr);
  EXPECT_EQ(program.ok("rules_job_status"), nullptr);
}

// The rule is disabled, but a job that names it by id scans with it all the same.
TEST_F(RuleJob, ExaminesTheNewestFiveThousandOnceThoughTheNumbersShift) {
  other.append("INBOX", mails("m", 5100));
  save({rule("off", subject_has("m"), {action("markRead")}, {{"enabled", false}})});
  // Removing UID 1 between two batches lowers each remaining sequence number by one. A scan that
  // went on by number would read one message twice and end at UID 102. The newest 5000 of the 5099
  // left are UIDs 5100 down to 101.
  at_command("EXAMINE", 2, [&] { other.expunge("INBOX", 1); });
  EXPECT_EQ(scan("off")["executable"], 5000);
  const Json preview = plan();
  EXPECT_EQ((Json{preview["items"].front()["uid"], preview["items"].back()["uid"]}), (Json{5100, 101}));
  EXPECT_THAT(preview["notes"], ElementsAre("5000 messages examinés sur 5099 : les plus anciens ne sont pas concernés "
                                            "par ce passage."));
}

TEST_F(RuleJob, HoldsItsSlotAndTheExitWhileBusyAndLeavesNoPlanWhenCancelled) {
  other.append("INBOX", mails("m", 210));
  save_archiving_rule();
  // The calls below run while the scan is held at its second EXAMINE, with 200 of the 210 messages
  // examined. The dismiss is accepted but must not remove a running job, as the status read right
  // after it shows.
  at_command("EXAMINE", 2, [&] {
    EXPECT_THAT(
        program.call("rules_job_start"),
        FailsWith("rules_busy", "Un traitement est déjà en cours sur « file » : attendez sa fin ou arrêtez-le."));
    program.ok("rules_job_dismiss");
    EXPECT_EQ(pick(program.ok("rules_status")[0]["manual"], {"phase", "done", "total"}), (Json{"scan", 200, 210}));
    EXPECT_TRUE(program.engine().rule_jobs.rule_job_blocks_quit());
    program.ok("rules_job_cancel");
  });
  // This scan sets off the hook above. The 200 messages already examined give no partial plan, and
  // a cancellation is not listed as an error.
  EXPECT_EQ(pick(scan("file"), {"phase", "executable", "errors"}), (Json{"cancelled", 0, Json::array()}));
  EXPECT_FALSE(program.engine().rule_jobs.rule_job_blocks_quit());
  EXPECT_EQ(program.ok("rules_status")[0]["manual"], nullptr);
  EXPECT_EQ(program.ok("rules_runs"), Json::array());
  EXPECT_THAT(start_apply(), FailsWith("rules_busy"));
}

TEST_F(RuleJob, CountsWhatTheServerDidWhenCancelledOrAMessageHasVanished) {
  other.append("INBOX", mails("m", 60));
  save_archiving_rule();
  scan();
  other.expunge("INBOX", 59);
  // The job moves 25 messages at a time, newest first, so 60 messages make batches of 25, 25 and
  // 10. A cancel during the second move lets that batch finish and stops before the third.
  at_command("UID MOVE", 2, [&] { program.ok("rules_job_cancel"); });

  const Json report = apply();
  // UID 59 disappeared after the scan and falls in the first batch. The two batches therefore give
  // 49 moved and 1 failed, and the last 10 are skipped without even being marked as read.
  EXPECT_EQ(message_counts(report), (Json{60, 49, 1, 10}));
  EXPECT_EQ(pick(report, {"cancelled", "actionsFailed"}), (Json{true, 1}));
  EXPECT_THAT(relay.take_commands("UID STORE"), SizeIs(2));
  EXPECT_THAT(other.search("Archive", "SEEN"), SizeIs(49));
  EXPECT_THAT(other.search("INBOX", "UNSEEN"), SizeIs(10));
  EXPECT_THAT(column(program.ok("rules_history"), "detail"),
              testing::Contains("Message déjà absent du dossier : aucune action.").Times(1));
}

TEST_F(RuleJob, OffersAgainAMessageThatARuleLeftHalfDone) {
  other.append("INBOX", {mail("m")});
  save({rule("file", subject_has("m"), {action("markRead"), move_to("Factures")})});
  // Scans afresh on each call, so that a following apply() works on the plan just shown.
  const auto offered = [&] {
    scan();
    return lines_of(plan());
  };
  const std::string move = "Déplacer vers « Factures »";

  // Without the folder, the preview can only mark the message as read.
  EXPECT_THAT(offered(), ElementsAre("m file: Marquer comme lu, Dossier « Factures » introuvable sur ce compte : le "
                                     "message reste en place."));
  // Marking succeeds and the move is only blocked, so the message counts as done in the report. It
  // must not be remembered as handled, or the move would not be offered once the folder exists.
  EXPECT_EQ(pick(apply(), {"actionsOk", "actionsFailed", "messagesOk"}), (Json{1, 0, 1}));
  other.command("CREATE Factures");
  EXPECT_THAT(offered(), ElementsAre("m file: " + move));

  // The folder goes between the preview and the apply.
  other.command("SELECT INBOX");
  other.command("STORE 1 -FLAGS (\\Seen)");
  EXPECT_THAT(offered(), ElementsAre("m file: Marquer comme lu, " + move));
  other.command("DELETE Factures");
  // The plan still holds the move, which now fails for want of the folder. The mark succeeds, so
  // the next scan offers the move alone.
  EXPECT_EQ(pick(apply(), {"actionsOk", "actionsFailed", "messagesFailed"}), (Json{1, 1, 1}));
  other.command("CREATE Factures");
  EXPECT_THAT(offered(), ElementsAre("m file: " + move));
}

TEST_F(RuleJob, StopsAtAnOutageAndWarnsThatTheMoveMayHaveHappened) {
  other.append("INBOX", mails("m", 60));
  save_archiving_rule();
  scan();
  // CutAfter lets the server carry out the second move and loses its answer. Those 25 messages
  // count as failed because their fate is unknown, and the remaining 10 are not attempted.
  go_down_at("UID MOVE", 2, Fate::CutAfter);
  const Json report = apply();
  EXPECT_EQ(message_counts(report), (Json{60, 25, 25, 10}));
  EXPECT_THAT(report["errors"].get<std::vector<std::string>>(),
              ElementsAre(HasSubstr("Internet. Le déplacement a pu aboutir : vérifiez le dossier de destination.")));

  come_back();
  scan();
  // Only 10 messages are left in the inbox, which shows that the unanswered move did happen: 25 +
  // 25 + 10 make the 60 found in the archive.
  EXPECT_EQ(message_counts(apply()), (Json{10, 10, 0, 0}));
  EXPECT_THAT(other.search("Archive", "SEEN"), SizeIs(60));
}

TEST_F(RuleJob, KeepsWhatItHadSeenWhenAnOutageInterruptsTheScan) {
  other.append("INBOX", mails("m", 5));
  save({rule("body", when("body", "isNotEmpty"), {action("addFlag")})});
  go_down_at("BODY.PEEK[]", 3);
  // The third message counts as scanned although the cut denied the job its body. The two judged
  // before it stay in the plan and can be applied.
  EXPECT_EQ(scan()["executable"], 2);
  EXPECT_EQ(pick(plan(), {"scanned", "matched"}), (Json{3, 2}));
  EXPECT_THAT(plan()["errors"].get<std::vector<std::string>>(), ElementsAre(StartsWith("Analyse interrompue : ")));
}

TEST_F(RuleJob, RefusesToApplyWhenTheInboxWasRenumberedDuringTheScan) {
  other.append("INBOX", mails("m", 210));
  save_archiving_rule();
  // A new UIDVALIDITY in the middle of the scan means that the UIDs gathered so far may name other
  // messages.
  at_command("EXAMINE", 2, [&] {
    const auto configuration = std::filesystem::path(servers.value("CA_FILE")).replace_filename("full.conf");
    run_process(
        {"doveadm", "-c", configuration, "mailbox", "update", "-u", Servers::kUser, "--uid-validity", "7", "INBOX"});
  });
  scan();
  const Json report = apply();
  // The refusal comes in the report, not as an error of the call: the job ends as "done" with all
  // 210 messages skipped, and no UID STORE may have been sent.
  EXPECT_EQ(message_counts(report), (Json{210, 0, 0, 210}));
  EXPECT_THAT(report["errors"].get<std::vector<std::string>>(), ElementsAre(StartsWith("Le serveur a renuméroté")));
  EXPECT_THAT(relay.take_commands("UID STORE"), IsEmpty());
}

TEST_F(RuleJob, TellsHowAServerWithoutExtensionsMoves) {
  NewAccount basic = servers.account();
  basic.imap.port = servers.port("IMAP_BASIC_TLS_PORT");
  const std::string basic_id = program.seed_account(basic);
  ImapClient basic_client(servers, Servers::kUser, "IMAP_BASIC_TLS_PORT");
  basic_client.append("INBOX", {mail("m"), mail("x")});
  basic_client.command("SELECT INBOX");
  // x carries \Deleted before the job begins. A plain EXPUNGE takes out each message marked this
  // way, not just the one being moved, and the report has to mention what the server will remove.
  basic_client.command("STORE 2 +FLAGS (\\Deleted)");
  save({rule("file", subject_has("m"), {action("archive")}, {{"accounts", {basic_id}}})});

  scan();
  const Json report = apply();
  EXPECT_EQ(message_counts(report), (Json{1, 1, 0, 0}));
  EXPECT_THAT(report["notes"].get<std::vector<std::string>>(),
              testing::IsSupersetOf({StartsWith("Ce serveur ne propose pas MOVE"), StartsWith("Le serveur retirera")}));
  EXPECT_THAT(basic_client.search("Archive"), SizeIs(1));
}

TEST_F(RuleJob, RefusesWhatCannotBeStartedOrApplied) {
  write_file(program.data() / "rules.json", "[");
  EXPECT_THAT(program.call("rules_job_start"), FailsWith("rules_corrupt"));
  // The unreadable rules are refused before a job exists, so no status is left behind.
  EXPECT_EQ(program.ok("rules_job_status"), nullptr);
  std::filesystem::remove(program.data() / "rules.json");

  save({rule("gone", subject_has("m"), {action("trash")}, {{"accounts", {"removed"}}}),
        rule("flag", subject_has("m"), {action("addFlag")})});
  EXPECT_THAT(program.call("rules_job_start", {{"ruleId", "x"}}), FailsWith("not_found", "Règle introuvable."));
  EXPECT_THAT(program.call("rules_job_start", {{"ruleId", "gone"}}), FailsWith("rules_not_applicable"));
  scan();
  EXPECT_THAT(start_apply(), FailsWith("invalid_configuration", "Il n’y a rien à appliquer."));

  other.append("INBOX", {mail("m")});
  scan();
  EXPECT_THAT(program.call("rules_job_apply", {{"jobId", "old"}}), FailsWith("plan_expired", StartsWith("Ce résumé")));
  // Moves the program's clock past the life of the preview. The wrong job id just above did not
  // use the plan up, so age is the sole reason for this refusal.
  shift = shift.load() + std::chrono::minutes(30);
  EXPECT_THAT(start_apply(), FailsWith("plan_expired", StartsWith("Cette prévisualisation")));
  // A refused apply leaves the job as it was and does not take the account's slot.
  EXPECT_EQ(program.ok("rules_job_status")["phase"], "ready");
  EXPECT_EQ(program.ok("rules_status")[0]["manual"], nullptr);
}

TEST_F(RuleJob, GoesOnPastAccountsThatItCannotScan) {
  NewAccount consulted = servers.account();
  consulted.read_only = true;
  const std::string read_only = program.seed_account(consulted);
  const std::string refused = program.seed_account(servers.account(), "wrong");
  program.seed_account(servers.account(SecurityMode::Tls, Servers::kOtherUser));
  ImapClient(servers, Servers::kOtherUser).append("INBOX", {mail("m")});
  save_archiving_rule();

  // Four accounts are scanned: the fixture's own with an empty inbox, one in consultation mode,
  // one with a wrong password and one with a single message. Only the last gives work, and neither
  // of the middle two may stop the scan before it.
  const Json job = scan();
  EXPECT_EQ(pick(job, {"phase", "executable", "readOnly"}), (Json{"ready", 1, {read_only}}));
  EXPECT_THAT(job["errors"].get<std::vector<std::string>>(), ElementsAre(StartsWith("alice : ")));
  // The account that refused the login gets its entry in the runs from the scan itself, before
  // anything is applied.
  EXPECT_EQ(column(program.ok("rules_runs"), "accountId"), Json::array({refused}));
  EXPECT_EQ(apply()["accountId"], "acc-4");
}

}  // namespace
}  // namespace velmor::test
