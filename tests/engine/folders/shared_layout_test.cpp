/*
 * Drives the engine's commands against an IMAP server whose personal folders sit under INBOX., and
 * checks where moves, rules, imports and sent copies end up. The fixture gives each test its own
 * server, engine and account, with two folders that bob has already shared. A test then changes
 * the mailbox through alice's connection or through a new one for bob, sends commands with call()
 * or straight to the program, and reads the result back. The mailbox is searched as well as the
 * reply, because a reply alone would not show that a message had landed in somebody else's folder
 * or left the inbox after a refusal.
 */
#include <fmt/format.h>

#include "support/imap_client.hpp"
#include "support/matchers.hpp"
#include "support/rule_samples.hpp"
#include "support/servers.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// A server that keeps the user's folders under INBOX. and lists beside them bob's shared folders and a public Spam,
/// with a new user who has only INBOX.
class SharedLayout : public testing::Test {
 protected:
  // The members are initialised before this body runs, so the server is up and alice's account is
  // seeded when bob shares his folders. The rights lrswi let the user see, read, flag and insert
  // messages, but not create folders below. One share is named Archives so that later tests can
  // show that alice's own mail is not filed there.
  SharedLayout() {
    ImapClient bob(servers, Servers::kOtherUser);
    for (const char* folder : {"INBOX.Archives", "INBOX.Partage"}) {
      bob.command(fmt::format("CREATE {}", folder));
      bob.command(fmt::format("SETACL {} {} lrswi", folder, Servers::kUser));
    }
  }

  // Adds the seeded account to the arguments, replacing any accountId they hold. Commands that
  // belong to no single account, such as rules_save, go to the program directly instead.
  Reply call(const std::string& command, Json arguments = Json::object()) {
    arguments["accountId"] = account_id;
    return program.call(command, arguments);
  }
  Reply move(Uid uid, const std::string& role) {
    return call("mail_move", {{"folder", "INBOX"}, {"uids", {uid}}, {"target", {{"role", role}}}});
  }

  /// Each folder as its depth in ">", its path and its role.
  std::vector<std::string> tree() {
    std::vector<std::string> lines;
    const Json folders = call("mail_folders").value();
    for (const Json& folder : folders) {
      // A folder at depth 2 without a role reads ">>user.bob.Archives -". The heading of the
      // public folders has an empty path at depth 0, so its whole line is " -".
      lines.push_back(fmt::format("{}{} {}", std::string(folder["depth"].get<std::size_t>(), '>'),
                                  folder["path"].get<std::string>(),
                                  folder["role"].is_null() ? "-" : folder["role"].get<std::string>()));
    }
    return lines;
  }

  // The order of these members matters: the program, alice's connection and the account are
  // initialised after the servers, and account_id needs both the program and the servers. They are
  // destroyed in reverse, so the servers outlast what is connected to them.
  Servers servers{{"--only", "mail", "--shared-layout"}};
  // Behind, since the server dates mail to the second and an automatic run spares what came before its rule.
  TestProgram program{{.clocks = {.wall = [] { return std::chrono::system_clock::now() - std::chrono::minutes(1); }}}};
  ImapClient alice{servers};
  std::string account_id = program.seed_account(servers.account());
};

TEST_F(SharedLayout, ShowsTheUsersOwnTreeFirstAndGivesRolesOnlyToItsFolders) {
  for (const char* folder : {"INBOX.Vieux", "INBOX.Clients.Dupont.Archives", "INBOX.Archive", "INBOX.Archive.2023"}) {
    alice.command(fmt::format("CREATE {}", folder));
  }
  // The prefix INBOX. adds no level: INBOX.Archive has depth 0 and INBOX.Clients.Dupont.Archives
  // depth 2. Three folders bear an archive's name, and only the one at the top of the user's own
  // tree has the role. The public Spam has none either. INBOX.Clients appears although only a
  // folder below it was created.
  EXPECT_THAT(tree(),
              ElementsAre("INBOX inbox", "INBOX.Archive archive", ">INBOX.Archive.2023 -", "INBOX.Clients -",
                          ">INBOX.Clients.Dupont -", ">>INBOX.Clients.Dupont.Archives -", "INBOX.Vieux -", "user -",
                          ">user.bob -", ">>user.bob.Archives -", ">>user.bob.Partage -", " -", ">Spam -"));
}

// Bob shares Clients.Dupont and not Clients, which the server leaves out of the list; the public folders' heading is
// no mailbox either.
TEST_F(SharedLayout, TakesNoLevelThatOnlyGathersFoldersForAFolder) {
  ImapClient bob(servers, Servers::kOtherUser);
  bob.command("CREATE INBOX.Clients.Dupont");
  bob.command(fmt::format("SETACL INBOX.Clients.Dupont {} lrswi", Servers::kUser));
  alice.append("INBOX", {mail("m")});
  program.ok("rules_save", {{"rules", {rule("file", subject_has("m"), {move_to("user.bob.Clients")})}}});
  program.ok("rules_job_start", {{"ruleId", nullptr}});
  // The plans are read only once scanning is over, and an event without a job is passed over.
  // Reading them earlier could find a plan that is still being made.
  program.wait_for_event("rule-job-changed",
                         [](const Json& job) { return !job.is_null() && job["phase"] != "scanning"; });
  // Json{...} around a single string builds an array of one element, so "blocked" is compared as a
  // list of reasons and not as a string.
  EXPECT_EQ(program.ok("rules_job_plans").at(0)["items"].at(0)["rules"].at(0)["blocked"],
            Json{"« Clients » regroupe des dossiers sans en être un sur le serveur : une règle ne peut pas y classer "
                 "de messages. Le message reste en place."});
  program.ok("rules_job_dismiss");

  // The empty path is the heading of the public folders, which the user sees under a label of its
  // own. Both levels must be refused by every command below with the same opening words and an
  // ending that fits the command.
  for (const auto& [path, label] : {std::pair{"user.bob.Clients", "Clients"}, {"", "Dossiers partagés"}}) {
    SCOPED_TRACE(path);
    const auto refusal = [label](std::string_view what) {
      return FailsWith("invalid_configuration",
                       fmt::format("« {} » regroupe des dossiers sans en être un sur le serveur : {}", label, what));
    };
    EXPECT_THAT(call("folder_create", {{"parent", path}, {"name", "A"}}),
                refusal("on ne peut pas y créer de dossier."));
    EXPECT_THAT(call("mail_move", {{"folder", "INBOX"}, {"uids", {1}}, {"target", {{"path", path}}}}),
                refusal("aucun message ne peut y être déplacé."));
    EXPECT_THAT(call("folder_rename", {{"path", path}, {"name", "B"}}),
                refusal("il ne peut être ni renommé ni supprimé."));
    EXPECT_THAT(call("folder_delete", {{"path", path}, {"confirmedMessages", 0}}),
                refusal("il ne peut être ni renommé ni supprimé."));
  }
  // The job was dismissed without being applied and both moves were refused, so the one message
  // must still be in the inbox.
  EXPECT_THAT(alice.search("INBOX"), SizeIs(1));
  EXPECT_THAT(tree(),
              ElementsAre("INBOX inbox", "user -", ">user.bob -", ">>user.bob.Archives -", ">>user.bob.Clients -",
                          ">>>user.bob.Clients.Dupont -", ">>user.bob.Partage -", " -", ">Spam -"));
  const Json folders = call("mail_folders").value();
  EXPECT_EQ(column(folders, "path").dump(), R"(["INBOX","user","user.bob","user.bob.Archives","user.bob.Clients",)"
                                            R"("user.bob.Clients.Dupont","user.bob.Partage","","Spam"])");
  // Written only where it is true, so that every folder that the server listed reads as it did before.
  Json unlisted = Json::array();
  // A missing key is recorded as null to keep the positions aligned with the paths above: index 4
  // is user.bob.Clients and index 7 the empty path.
  for (const Json& folder : folders) unlisted.push_back(folder.contains("unlisted") ? folder["unlisted"] : Json());
  EXPECT_EQ(unlisted, Json::parse("[null,null,null,null,true,null,null,true,null]"));
}

TEST_F(SharedLayout, SavesNoRuleIntoALevelThatOnlyGathersFoldersAndSaysWhyOneThatHoldsItFilesNothing) {
  ImapClient bob(servers, Servers::kOtherUser);
  bob.command("CREATE INBOX.Clients.Dupont");
  bob.command(fmt::format("SETACL INBOX.Clients.Dupont {} lrswi", Servers::kUser));
  const Json held = rule("held", subject_has("m"), {move_to("user.bob.Clients")});
  // Saved before the folders were listed, as an earlier version let it be.
  program.ok("rules_save", {{"rules", {held}}});
  // The run and the listing come after the first save and before the next ones. Once the folders
  // have been listed, saving a new rule into the level is refused, so the held rule could no
  // longer be put in place this way.
  call("rules_run").value();
  call("mail_folders").value();

  constexpr std::string_view kRefusal =
      "« Clients » regroupe des dossiers sans en être un sur le serveur : une règle ne peut pas y classer de messages.";
  // Takes the rule by value, so held stays as it was. The changes replace whole top-level keys,
  // and the other keys are kept.
  const auto with = [](Json changed, const Json& changes) {
    changed.update(changes);
    return changed;
  };
  // The rule that holds the level keeps it through any other change; a new rule, or a copy, is refused it.
  const Json renamed = with(held, {{"name", "renommée"}});
  // The copy differs from the held rule only by its id, and that is enough for a refusal. The list
  // is saved whole or not at all: the new name sent in the same call is not kept either, as the
  // next check shows.
  EXPECT_THAT(program.call("rules_save", {{"rules", {renamed, with(held, {{"id", "copie"}})}}}),
              FailsWith("invalid_configuration", std::string(kRefusal)));
  EXPECT_EQ(column(program.ok("rules_list"), "name"), Json::array({"held"}));
  // The held rule may change its name and accounts while it keeps its target. The new rule passes
  // because user.bob.Clients.Dupont is a real folder, one level below the refused one.
  program.ok("rules_save", {{"rules",
                             {with(renamed, {{"accounts", {account_id}}}),
                              rule("new", subject_has("n"), {move_to("user.bob.Clients.Dupont")})}}});
  program.ok("rules_save", {{"rules", {renamed}}});

  alice.append("INBOX", {mail("m")});
  const Json outcome = call("rules_run").value();
  // One message was scanned, none was filed and one failed. The same sentence must reach the run's
  // errors, the history and the automatic status, so that the user finds the reason in each place.
  EXPECT_EQ(pick(outcome, {"scanned", "applied", "failed", "errors"}), (Json{1, 0, 1, Json::array({kRefusal})}));
  const Json entry = program.ok("rules_history").at(0);
  EXPECT_EQ(pick(entry, {"ruleId", "status", "detail"}), (Json{"held", "error", kRefusal}));
  EXPECT_EQ(program.ok("rules_status").at(0)["auto"]["lastError"], kRefusal);
  EXPECT_THAT(alice.search("INBOX"), SizeIs(1));
}

TEST_F(SharedLayout, SaysThatAShareWhichTheUserMayOnlyReadTookNoMessage) {
  ImapClient bob(servers, Servers::kOtherUser);
  bob.command("CREATE INBOX.Annonces");
  // Without the right i, the server lets the user see and read the folder but not insert into it.
  // The folder is a listed one, so the refusal comes from the server and its words are quoted in
  // the error, unlike the levels that are refused as invalid configuration.
  bob.command(fmt::format("SETACL INBOX.Annonces {} lr", Servers::kUser));
  alice.append("INBOX", {mail("m")});
  EXPECT_THAT(call("mail_move", {{"folder", "INBOX"}, {"uids", {1}}, {"target", {{"path", "user.bob.Annonces"}}}}),
              FailsWith("server_refused",
                        "Le serveur a refusé de déplacer le message vers « Annonces » (Permission "
                        "denied). Aucun message n’a été déplacé."));
  EXPECT_THAT(alice.search("INBOX"), SizeIs(1));
  EXPECT_THAT(bob.search("INBOX.Annonces"), IsEmpty());
}

TEST_F(SharedLayout, FilesJunkAndArchivesOnlyInTheUsersOwnFoldersAndMakesThemWhenMissing) {
  alice.append("INBOX", {"Subject: 1\r\n\r\nA\r\n", "Subject: 2\r\n\r\nB\r\n"});
  call("account_set_read_only", {{"readOnly", true}}).value();
  EXPECT_THAT(move(1, "archive"), FailsWith("read_only"));
  call("account_set_read_only", {{"readOnly", false}}).value();
  // The refused move in read-only mode must not have created the archive folder on its way.
  EXPECT_THAT(tree(), ElementsAre("INBOX inbox", "user -", ">user.bob -", ">>user.bob.Archives -",
                                  ">>user.bob.Partage -", " -", ">Spam -"));

  // A move to junk makes no folder, unlike archive and trash below. The public Spam is not taken
  // in its place, and it must stay empty.
  EXPECT_THAT(move(1, "junk"), FailsWith("not_found", "Dossier « Indésirables » introuvable."));
  EXPECT_THAT(alice.search("Spam"), IsEmpty());

  const Json archived = move(1, "archive").value();
  EXPECT_EQ(archived["moved"], Json{1});
  EXPECT_EQ(archived["targetPath"], "INBOX.Archive");
  EXPECT_EQ(archived["targetLabel"], "Archives");
  EXPECT_THAT(alice.search("INBOX.Archive"), SizeIs(1));
  // Bob's share has the name Archives, which is also the label of alice's new folder
  // INBOX.Archive, so his folder is searched through his own connection.
  EXPECT_THAT(ImapClient(servers, Servers::kOtherUser).search("INBOX.Archives"), IsEmpty());

  // UIDs do not shift when another message leaves the folder, so the second message is still 2
  // after the first was archived.
  EXPECT_EQ(move(2, "trash").value()["targetPath"], "INBOX.Trash");
  EXPECT_THAT(alice.search("INBOX.Trash"), SizeIs(1));
  EXPECT_THAT(tree(), ElementsAre("INBOX inbox", "INBOX.Archive archive", "INBOX.Trash trash", "user -", ">user.bob -",
                                  ">>user.bob.Archives -", ">>user.bob.Partage -", " -", ">Spam -"));
}

// Under a personal prefix INBOX., a folder of the inbox is one of the top level: there is no INBOX.INBOX.
TEST_F(SharedLayout, CreatesATopLevelFolderUnderThePersonalPrefix) {
  const Json created = call("folder_create", {{"name", "Projets"}}).value();
  EXPECT_EQ(created["path"], "INBOX.Projets");
  // The reply carries the new tree. INBOX is at index 0 and the user's own folders come before the
  // shared ones, which puts Projets at index 1.
  EXPECT_EQ(created["folders"][1]["label"], "Projets");
  EXPECT_EQ(created["folders"][1]["depth"], 0);
  EXPECT_EQ(call("folder_create", {{"parent", "INBOX"}, {"name", "Sous-dossier"}}).value()["path"],
            "INBOX.Sous-dossier");
  // The name differs from the existing Projets only by case, and that counts as the same folder.
  EXPECT_THAT(call("folder_create", {{"parent", "INBOX"}, {"name", "projets"}}), FailsWith("folder_exists"));
}

TEST_F(SharedLayout, ImportsRulesIntoTheUsersOwnFolders) {
  // Takes the folder as a list of names, free of any server's separator or prefix. The last name
  // also serves as the rule's name and as the text it looks for.
  const auto moving_to = [](const std::vector<std::string>& folder) {
    return Json{{"name", folder.back()},
                {"matchMode", "all"},
                {"conditions", {{{"field", "subject"}, {"operator", "contains"}, {"value", folder.back()}}}},
                {"actions", {{{"type", "moveTo"}, {"folder", folder}}}}};
  };
  const std::string content =
      Json{{"format", "velmor-rules"}, {"version", 1}, {"rules", {moving_to({"Spam"}), moving_to({"Projets", "2024"})}}}
          .dump();
  const Json preview = call("rules_import_preview", {{"content", content}}).value();
  // The public Spam has the very name that the rule asks for, yet it is no match, because only the
  // user's own folders are considered.
  EXPECT_EQ(preview["items"][0]["folder"]["matchedPath"], nullptr);
  // A folder of the inbox, as a server without a personal prefix names it, is one of the user's top level here.
  alice.command("CREATE INBOX.Vieux");
  const std::string of_inbox =
      Json{{"format", "velmor-rules"}, {"version", 1}, {"rules", {moving_to({"INBOX", "Vieux"})}}}.dump();
  EXPECT_EQ(call("rules_import_preview", {{"content", of_inbox}}).value()["items"][0]["folder"]["matchedPath"],
            "INBOX.Vieux");

  // Each index is the rule's position in the imported content. Both folders are to be created:
  // {"Projets", "2024"} becomes INBOX.Projets.2024, with the personal prefix in front and the
  // server's dot between the names.
  const Json selections{{{"index", 0}, {"createFolder", true}}, {{"index", 1}, {"createFolder", true}}};
  const Json result = call("rules_import_commit", {{"content", content}, {"selections", selections}}).value();
  EXPECT_THAT(result["errors"], IsEmpty());
  EXPECT_EQ(result["rules"][0]["actions"][0]["folder"], "INBOX.Spam");
  EXPECT_EQ(result["rules"][1]["actions"][0]["folder"], "INBOX.Projets.2024");
}

TEST_F(SharedLayout, RunsAnArchivingRuleByHandIntoAnArchiveMadeForIt) {
  alice.append("INBOX", {mail("m")});
  program.ok("rules_save", {{"rules", {rule("file", subject_has("m"), {action("archive")})}}});
  // Serves twice: after the start it returns once the plan is ready, and after the apply once the
  // work is over. Without the test for "applying" the second wait could return a job whose report
  // is unfinished.
  const auto settled = [&] {
    return program.wait_for_event("rule-job-changed", [](const Json& job) {
      return !job.is_null() && job["phase"] != "scanning" && job["phase"] != "applying";
    });
  };
  const Json job_id = program.ok("rules_job_start", {{"ruleId", nullptr}})["jobId"];
  settled();
  // The plan already names INBOX.Archive, which does not exist at this point.
  const Json planned = program.ok("rules_job_plans").at(0)["items"].at(0)["rules"].at(0)["actions"].at(0);
  EXPECT_EQ(pick(planned, {"label", "targetPath"}), (Json{"Archiver dans « Archives »", "INBOX.Archive"}));

  program.ok("rules_job_apply", {{"jobId", job_id}});
  EXPECT_EQ(settled()["reports"].at(0)["messagesOk"], 1);
  EXPECT_THAT(alice.search("INBOX.Archive"), SizeIs(1));
  EXPECT_THAT(ImapClient(servers, Servers::kOtherUser).search("INBOX.Archives"), IsEmpty());
}

TEST_F(SharedLayout, FilesTheCopyOfASendInASentFolderMadeForIt) {
  // The first send finds no sent folder and the second finds the one made for the first. Both
  // copies must be in INBOX.Sent and marked as read, since the search below counts only seen
  // messages.
  for (const char* send_id : {"first", "second"}) {
    const Json message{{"sendId", send_id}, {"to", {Servers::kOtherUser}}, {"subject", send_id}, {"text", "Bonjour"}};
    const Json outcome = call("mail_send", {{"message", message}}).value();
    EXPECT_EQ(outcome["copy"], (Json{{"status", "saved"}, {"detail", "Copie enregistrée dans « Envoyés »."}}));
  }
  EXPECT_THAT(alice.search("INBOX.Sent", "SEEN"), SizeIs(2));
  EXPECT_THAT(tree(), testing::Contains("INBOX.Sent sent"));
}

}  // namespace
}  // namespace velmor::test
