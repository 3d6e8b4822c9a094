/*
 * Checks that moving messages neither loses nor repeats any, and that the outcome accounts for
 * each of them as moved, missing or failed. The Move tests use live servers, with a second client
 * to disturb the mailbox and a relay that cuts the connection. The ScriptedMove tests fix the
 * exact order of commands instead: find the destination, select the source, search for what is
 * still there, move it, then search again to see what really left.
 */
#include <numeric>

#include "support/imap_relay.hpp"
#include "support/imap_script.hpp"
#include "support/mailbox_test.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

// Both ends are included, so 202 to 400 gives 199 uids. last must not be below first, as the size
// is unsigned.
UidList uid_range(Uid first, Uid last) {
  UidList uids(last - first + 1);
  std::iota(uids.begin(), uids.end(), first);
  return uids;
}

class Move : public MailboxTest {
 protected:
  Reply move(const UidList& uids, const Json& target = {{"role", "trash"}}) {
    return call("mail_move", {{"uids", uids}, {"target", target}});
  }
};

TEST_F(Move, SortsOutWhatMovedAndWhatWasMissing) {
  other.append("INBOX", numbered_messages(4));
  refresh();
  other.expunge("INBOX", 2);
  // The repeated 3 counts once and the lists come back in ascending order. Both the moved messages
  // and the missing one leave the source, so of 4 only message 4 remains.
  EXPECT_EQ(move({3, 2, 1, 3}).value(), Json::parse(R"({"moved":[1,3],"missing":[2],"failed":[],"error":null,
      "pendingExpunge":false,"targetPath":"Trash","targetLabel":"Corbeille",
      "source":{"total":1,"known":1,"complete":true}})"));
  EXPECT_THAT(other.search("Trash"), SizeIs(2));
  program.restart();
  EXPECT_EQ(cached("uid"), Json{4});
  EXPECT_EQ(call("mail_cached").value()["total"], 1);
}

TEST_F(Move, CountsOutNoMessageThatARefreshSawGoAlready) {
  other.append("INBOX", numbered_messages(4));
  refresh();
  other.expunge("INBOX", 2);
  // Takes message 2 out of the cache and the total before the move, which leaves 3.
  ASSERT_TRUE(program.engine().folder_sync.refresh_changed({account_id, "INBOX"}).value());
  const Json outcome = move({2, 3}).value();
  EXPECT_EQ(outcome["missing"], Json{2});
  // Only message 3 is subtracted now, 3 - 1 = 2. Subtracting the missing one a second time would
  // give 1.
  EXPECT_EQ(outcome["source"], Json::parse(R"({"total":2,"known":2,"complete":true})"));
  program.restart();
  EXPECT_EQ(cached("uid"), (Json{1, 4}));
  EXPECT_EQ(call("mail_cached").value()["total"], 2);
}

TEST_F(Move, LeavesEverythingInPlaceWithoutAnotherFolderToGoTo) {
  other.append("INBOX", numbered_messages(1));
  refresh();
  // A move to the folder itself is no error: the message is reported as missing and stays where it
  // is, as the last check shows.
  EXPECT_EQ(move({1}, {{"path", "INBOX"}}).value()["missing"], Json{1});
  EXPECT_THAT(move({1}, {{"path", "trash"}}), FailsWith("not_found", "Dossier de destination introuvable."));
  EXPECT_THAT(move({1}, {{"role", "sent"}}), FailsWith("invalid_configuration", "Destination invalide."));
  EXPECT_THAT(move({}), FailsWith("invalid_configuration", "Aucun message à déplacer."));
  // A target is an object with either a path or a role. A bare string, an unknown key and both
  // keys together are turned away while the arguments are read, hence the empty code.
  for (const Json& target : {Json("Trash"), Json{{"name", "Trash"}}, Json{{"path", "Trash"}, {"role", "junk"}}}) {
    EXPECT_THAT(move({1}, target), FailsWith("", testing::StartsWith("invalid args `target`")));
  }
  EXPECT_EQ(cached("uid"), Json{1});
}

TEST_F(Move, SparesAnotherProgramsDeletedMessageWithoutMoveOrUidplus) {
  auto account = servers.account();
  account.imap.port = servers.port("IMAP_BASIC_TLS_PORT");
  account_id = program.seed_account(account);
  ImapClient basic(servers, Servers::kUser, "IMAP_BASIC_TLS_PORT");
  basic.append("INBOX", numbered_messages(3));

  // Nothing else is marked as deleted yet, so a plain EXPUNGE removes just this message.
  EXPECT_EQ(move({1}).value()["pendingExpunge"], false);
  EXPECT_THAT(basic.search("INBOX"), ElementsAre(2, 3));

  // From here a plain EXPUNGE would also destroy message 3. The move therefore copies message 2,
  // leaves the original marked as deleted and reports pendingExpunge.
  basic.command("UID STORE 3 +FLAGS (\\Deleted)");
  const Json outcome = move({2}).value();
  EXPECT_EQ(outcome["moved"], Json{2});
  EXPECT_EQ(outcome["pendingExpunge"], true);
  EXPECT_THAT(basic.search("INBOX", "DELETED"), ElementsAre(2, 3));
  EXPECT_THAT(basic.search("Trash"), SizeIs(2));
}

TEST_F(Move, LosesAndRepeatsNothingWhereverTheConnectionIsCut) {
  constexpr int kCommands = 6;  // From LIST to the search that checks.
  other.append("INBOX", numbered_messages(kCommands));
  ImapRelay relay(servers);
  account_id = program.seed_account(relay.account());
  for (Uid cut = 1; cut <= kCommands; ++cut) {
    // Opens a new session after the cut of the last round, before the counting starts, so that its
    // login isn't counted.
    call("mail_folders").value();
    // Command 0 is the NOOP that probes the kept session, so cut 1 falls on LIST, 5 on UID MOVE
    // and 6 on the search after it. The counter lives in the lambda and starts again at 0 each
    // round.
    relay.on_command([cut, seen = 0U](const std::string&) mutable {
      return seen++ == cut ? ImapRelay::Fate::CutAfter : ImapRelay::Fate::Pass;
    });
    EXPECT_THAT(move({cut}), FailsWith("network")) << cut;
    // Holds whether or not the server carried out the move before the cut: a lost message would
    // lower the sum and a repeated copy would raise it.
    EXPECT_EQ(other.search("INBOX").size() + other.search("Trash").size(), kCommands);
  }
  // Only rounds 5 and 6 get as far as UID MOVE. A third one would mean that a move was sent again.
  EXPECT_THAT(relay.take_commands("UID MOVE"), SizeIs(2));
}

// The commands before any message is touched, in their fixed order. The capabilities decide
// between MOVE and a copy, and the selection lines can declare the source read-only.
Step opens(const std::string& capabilities, const std::vector<std::string>& selection = {}) {
  return plays({names_namespaces(), answers(R"(LIST "" *)", {"* LIST () NIL Trash"}),
                answers("CAPABILITY", {"* CAPABILITY " + capabilities}), answers(R"(SELECT "INBOX")", selection)});
}

// UNDELETED makes a message that is already marked as deleted count as gone.
Step finds(const UidList& asked, const UidList& found) {
  return answers(fmt::format("UID SEARCH UID {} UNDELETED", fmt::join(asked, ",")),
                 {fmt::format("* SEARCH {}", fmt::join(found, " "))});
}

std::string move_command(const UidList& uids) { return fmt::format(R"(UID MOVE {} "Trash")", fmt::join(uids, ",")); }

Reply scripted_move(const UidList& uids, std::vector<Step> script, const std::string& role = "trash") {
  ScriptedServer server{logs_in(), plays(std::move(script)), hears_nothing_more()};
  TestProgram program;
  return program.call("mail_move", {{"accountId", program.seed_account(scripted_account(server))},
                                    {"folder", "INBOX"},
                                    {"uids", uids},
                                    {"target", {{"role", role}}}});
}

TEST(ScriptedMove, ReportsEachMessageWhenRefusedHalfWay) {
  const auto first = uid_range(1, 200);
  const auto present = uid_range(202, 400);
  // 450 uids go in batches of 200. The check after the first still finds 200, so only 1 to 199
  // moved. In the second, 201 is absent and the server refuses the rest, after which 401 to 450
  // are not even searched.
  const Json outcome =
      scripted_move(uid_range(1, 450),
                    {opens("MOVE"), finds(first, first), answers(move_command(first)), finds(first, {200}),
                     finds(uid_range(201, 400), present), refuses(move_command(present), "[OVERQUOTA] full")})
          .value();
  auto failed = uid_range(201, 450);
  // 201 is missing rather than failed, so its place goes to 200, which gives 200 and 202 to 450.
  // The sum is 199 moved + 1 missing + 250 failed = 450.
  failed.front() = 200;
  EXPECT_EQ(outcome["moved"], uid_range(1, 199));
  EXPECT_EQ(outcome["missing"], Json{201});
  EXPECT_EQ(outcome["failed"], failed);
  EXPECT_EQ(outcome["error"], "Le serveur a refusé de déplacer les messages vers « Corbeille » (full).");
}

TEST(ScriptedMove, DeletesOnlyWhatItHasCopied) {
  const auto* copy = R"(UID COPY 1 "Trash")";
  // The original is marked as deleted only after the copy succeeded, and UID EXPUNGE names it so
  // that no other deleted message goes with it.
  EXPECT_THAT(scripted_move(
                  {1}, {opens("UIDPLUS"), finds({1}, {1}), answers(copy),
                        answers(R"(UID STORE 1 +FLAGS.SILENT (\Deleted))"), answers("UID EXPUNGE 1"), finds({1}, {})}),
              Succeeds());
  // A refused copy ends the script there: no STORE may follow, or the only copy would be lost.
  EXPECT_THAT(scripted_move({1}, {opens("UIDPLUS"), finds({1}, {1}), refuses(copy, "[OVERQUOTA] full (0.001 secs)")}),
              FailsWith("server_refused",
                        "Le serveur a refusé de déplacer le message vers « Corbeille » (full). Aucun message n’a été "
                        "déplacé."));
  // The folder doesn't keep \Deleted, so the original could not be removed. The move stops before
  // the copy, which would otherwise leave a duplicate.
  EXPECT_THAT(scripted_move({1}, {opens("UIDPLUS", {"* OK [PERMANENTFLAGS (\\Seen)]"}), finds({1}, {1})}),
              FailsWith("folder_read_only", testing::HasSubstr("rien n’a été déplacé")));
  EXPECT_THAT(scripted_move({1}, {opens("MOVE", {"* OK [READ-ONLY]"})}), FailsWith("folder_read_only"));
  // A missing junk folder is reported, not created, unlike the trash and the archive in the next
  // test.
  EXPECT_THAT(scripted_move({1}, {names_namespaces(), answers(R"(LIST "" *)")}, "junk"),
              FailsWith("not_found", "Dossier « Indésirables » introuvable."));
}

TEST(ScriptedMove, MakesAMissingTrashWithItsSpecialUseWhereTheServerTakesOne) {
  // After CREATE and SUBSCRIBE the folders are listed again, and the move takes its destination
  // from that second list. It then goes on as usual and finds message 1 already gone.
  const Json outcome =
      scripted_move({1}, {names_namespaces(), answers(R"(LIST "" *)", {R"(* LIST () "/" INBOX)"}),
                          answers("CAPABILITY", {"* CAPABILITY IMAP4rev1 CREATE-SPECIAL-USE"}),
                          answers(R"(CREATE "Trash" (USE (\Trash)))"), answers(R"(SUBSCRIBE "Trash")"),
                          answers(R"(LIST "" *)", {R"(* LIST () "/" INBOX)", R"(* LIST (\Trash) "/" Trash)"}),
                          answers("CAPABILITY", {"* CAPABILITY MOVE"}), answers(R"(SELECT "INBOX")"), finds({1}, {})})
          .value();
  EXPECT_EQ(outcome["targetPath"], "Trash");
  EXPECT_EQ(outcome["missing"], Json{1});

  // Without CREATE-SPECIAL-USE among the capabilities, the CREATE carries no USE part.
  EXPECT_THAT(scripted_move({1},
                            {names_namespaces(), answers(R"(LIST "" *)", {R"(* LIST () "/" INBOX)"}),
                             answers("CAPABILITY"), refuses(R"(CREATE "Archive")", "[OVERQUOTA] Over quota")},
                            "archive"),
              FailsWith("server_refused",
                        "Le serveur a refusé de créer le dossier « Archives » (Over quota). Aucun message n’a été "
                        "déplacé."));
}

}  // namespace
}  // namespace velmor::test
