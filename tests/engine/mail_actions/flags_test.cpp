/*
 * Checks flag and keyword changes from the command down to the mail server and back to the cache.
 * The Flags tests work on a live mailbox, where a second client supplies the messages and confirms
 * the result. The Store tests use a scripted server, which fixes the exact SELECT and UID STORE
 * lines and, by hearing nothing more, proves that a refused change is not sent.
 */
#include <numeric>

#include "support/imap_script.hpp"
#include "support/mailbox_test.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using Flags = MailboxTest;

TEST_F(Flags, ChangeOnTheServerAndInTheCacheFile) {
  other.append("INBOX", numbered_messages(3));
  refresh();
  const std::map<std::string, std::string> criteria{
      {"seen", "SEEN"}, {"flagged", "FLAGGED"}, {"important", "KEYWORD $Important"}};
  for (const auto& [flag, criterion] : criteria) {
    // All three are marked and the middle one is unmarked again, which must leave 1 and 3. The
    // uids are out of order on purpose: the caller need not sort them.
    call("mail_set_flags", {{"uids", {3, 1, 2}}, {"flag", flag}, {"value", true}}).value();
    call("mail_set_flags", {{"uids", {2}}, {"flag", flag}, {"value", false}}).value();
    // Makes the cached values below come from disk rather than from memory.
    program.restart();
    EXPECT_THAT(other.search("INBOX", criterion), ElementsAre(1, 3));
    EXPECT_EQ(cached(flag), (Json{true, false, true}));
  }
  // 1 and 3 are still seen from the loop, so marking 2 leaves nothing unseen.
  call("mail_set_flag", {{"uid", 2}, {"flag", "seen"}, {"value", true}}).value();
  EXPECT_THAT(other.search("INBOX", "UNSEEN"), IsEmpty());
}

TEST_F(Flags, KeywordsAreKeptOnceAndLast) {
  other.append("INBOX", numbered_messages(2));
  refresh();
  // Adding A again moves it behind B: the list goes from A to A,B to B,A.
  for (const auto* keyword : {"A", "B", "A"}) {
    call("mail_set_keyword", {{"uids", {1, 2}}, {"keyword", keyword}, {"value", true}}).value();
  }
  call("mail_set_keyword", {{"uids", {2}}, {"keyword", "B"}, {"value", false}}).value();
  EXPECT_EQ(cached("keywords"), Json::parse(R"([["B","A"],["A"]])"));
  EXPECT_THAT(other.search("INBOX", "KEYWORD B"), ElementsAre(1));
  // The space would split the keyword in two inside the flag list of a STORE, and the second half
  // would mark the message as deleted.
  EXPECT_THAT(call("mail_set_keyword", {{"uids", {1}}, {"keyword", "a \\Deleted"}, {"value", true}}),
              FailsWith("invalid_configuration", "Mot-clé d’étiquette invalide."));
}

TEST_F(Flags, ConsultationModeRefusesEveryChange) {
  call("account_set_read_only", {{"readOnly", true}}).value();
  // Holds what any of the four commands takes. Empty uids alone would fail a move with
  // invalid_configuration, so read_only has to be decided first.
  const Json arguments{{"uid", 1},       {"uids", Json::array()}, {"flag", "seen"},
                       {"keyword", "A"}, {"value", true},         {"target", {{"role", "trash"}}}};
  for (const auto* command : {"mail_set_flag", "mail_set_flags", "mail_set_keyword", "mail_move"}) {
    EXPECT_THAT(call(command, arguments), FailsWith("read_only")) << command;
  }
}

/// Marks message 1 as important or labels it, on a server that plays the script after the login.
Reply store(const std::string& command, const Step& script, const Json& changes = Json::object()) {
  ScriptedServer server{logs_in(), script, hears_nothing_more()};
  TestProgram program;
  Json arguments{{"accountId", program.seed_account(scripted_account(server))},
                 {"folder", "A"},
                 {"uid", 1},
                 {"uids", {1}},
                 {"flag", "important"},
                 {"keyword", "K"},
                 {"value", true}};
  // Replaces whole top-level entries, so a test names only what differs, such as a value of false.
  arguments.update(changes);
  return program.call(command, arguments);
}

Step selects(const std::string& permanent_flags) {
  return answers(R"(SELECT "A")", {fmt::format("* OK [PERMANENTFLAGS ({})]", permanent_flags)});
}

TEST(Store, IsNotSentToAFolderThatWouldKeepNothing) {
  const auto read_only = plays({hears_command(R"(SELECT "A")"), says("$tag OK [READ-ONLY] done")});
  for (const auto* command : {"mail_set_flag", "mail_set_flags", "mail_set_keyword"}) {
    EXPECT_THAT(store(command, read_only), FailsWith("folder_read_only")) << command;
  }
  // Even taking $Important off is refused when the folder doesn't list it, while the removal of a
  // plain keyword further down still goes out.
  EXPECT_THAT(store("mail_set_flags", selects("\\Seen"), {{"value", false}}), FailsWith("keywords_unsupported"));
  EXPECT_THAT(store("mail_set_keyword", selects("")), FailsWith("keywords_unsupported"));

  // The folder's $important counts as $Important, since the names are compared without regard to
  // case.
  EXPECT_THAT(
      store("mail_set_flags", plays({selects("$important"), answers("UID STORE 1 +FLAGS.SILENT ($Important)")})),
      Succeeds());
  EXPECT_THAT(
      store("mail_set_keyword", plays({selects(""), answers("UID STORE 1 -FLAGS.SILENT (K)")}), {{"value", false}}),
      Succeeds());
}

TEST(Store, ReportsARefusedFolder) {
  EXPECT_THAT(store("mail_set_flags", refuses(R"(SELECT "A")", "gone")),
              FailsWith("server_refused", "Le serveur a refusé d’ouvrir ce dossier. (serveur : gone)"));
  // A line break would end the SELECT command early, so the name is refused before one is sent.
  // The two commands report this under different codes.
  EXPECT_THAT(store("mail_set_flags", plays({}), {{"folder", "A\nB"}}), FailsWith("invalid_configuration"));
  EXPECT_THAT(store("mail_set_flag", plays({}), {{"folder", "A\nB"}}), FailsWith("protocol"));
}

TEST(Store, GoesInBatchesUntilOneIsRefused) {
  UidList uids(450);
  // Filled from the back, so the list runs from 450 down to 1 and the batches must keep that
  // order: 450 to 251, then 250 to 51. The refusal of the second leaves 50 to 1 unsent.
  std::iota(uids.rbegin(), uids.rend(), 1);
  const auto batch = [&](std::size_t start) {
    // start may be at most 250, since subspan needs 200 elements from there.
    return fmt::format("UID STORE {} +FLAGS.SILENT (K)", fmt::join(UidSpan(uids).subspan(start, 200), ","));
  };
  EXPECT_THAT(store("mail_set_keyword", plays({selects("\\*"), answers(batch(0)), refuses(batch(200), "full")}),
                    {{"uids", uids}}),
              FailsWith("server_refused", "Le serveur a refusé l’opération. (serveur : full)"));
}

}  // namespace
}  // namespace velmor::test
