/*
 * Tests folder creation, renaming, deletion and description against a mail server, with a second
 * connection, other, that prepares mailboxes and looks at the result from outside. Where a real
 * server would not give the needed answer, a ScriptedServer plays fixed steps, which have to stand
 * in the exact order in which the program sends its commands. Many tests reuse the paths of
 * earlier replies, since a path holds the encoded name and the label the readable one.
 */
#include "support/imap_script.hpp"
#include "support/mailbox_test.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// "Été" in the modified UTF-7 that IMAP uses for mailbox names.
constexpr const char* kSummer = "&AMk-t&AOk-";

using FolderChanges = MailboxTest;

TEST_F(FolderChanges, CreateRenameAndDeleteFoldersWithAwkwardNames) {
  const Json created = call("folder_create", {{"name", " Été "}}).value();
  EXPECT_EQ(created["path"], kSummer);
  EXPECT_EQ(created["folders"].back(), Json::parse(R"({"path":"&AMk-t&AOk-","label":"Été","delimiter":"/","role":null,
                                                       "selectable":true,"depth":0})"));
  // A quote and a backslash have to be escaped on the wire but not in the path: the server's LSUB
  // shows them escaped, the reply does not. LSUB also proves that the new folder was subscribed.
  const std::string child = call("folder_create", {{"parent", kSummer}, {"name", R"(a"b\c)"}}).value()["path"];
  EXPECT_EQ(child, R"(&AMk-t&AOk-/a"b\c)");
  EXPECT_THAT(other.command(R"(LSUB "" *)"), HasSubstr(R"(a\"b\\c)"));

  // Reading the folder fills its cache under the old path. After the rename and a restart, which
  // rules out an answer from memory, nothing may be left there.
  call("mail_messages", {{"folder", child}, {"limit", 1}}).value();
  const Json renamed = call("folder_rename", {{"path", child}, {"name", "Hiver"}}).value();
  EXPECT_EQ(renamed["path"], "&AMk-t&AOk-/Hiver");
  EXPECT_EQ(renamed["folders"].back()["label"], "Hiver");
  EXPECT_THAT(other.command(R"(LSUB "" *)"), testing::AllOf(HasSubstr("Hiver"), Not(HasSubstr(R"(a\"b)"))));
  program.restart();
  EXPECT_THAT(call("mail_cached", {{"folder", child}}), SucceedsWith(Json()));

  // confirmedMessages is the number of messages that the user agreed to lose. The folder is empty,
  // so 0 matches and the list returns to what it was after the first creation.
  const Json deleted = call("folder_delete", {{"path", renamed["path"]}, {"confirmedMessages", 0}}).value();
  EXPECT_EQ(deleted,
            (Json{{"path", nullptr}, {"folders", created["folders"]}, {"rulesUpdated", 0}, {"warning", nullptr}}));
}

TEST_F(FolderChanges, RefuseWhatWouldLoseOrConfuseMail) {
  other.command("CREATE Projets");
  other.command("CREATE Projets/2024");
  other.append("Projets/2024", numbered_messages(4));
  const Json before = call("mail_folders").value();

  // A message arrived after the user was shown 3, so the consent no longer covers what would be
  // lost.
  EXPECT_THAT(call("folder_delete", {{"path", "Projets/2024"}, {"confirmedMessages", 3}}),
              FailsWith("folder_changed", HasSubstr("maintenant 4 message(s), et non 3")));
  EXPECT_THAT(call("folder_delete", {{"path", "Projets"}, {"confirmedMessages", 0}}), FailsWith("folder_has_children"));
  EXPECT_THAT(call("folder_delete", {{"path", "Trash"}, {"confirmedMessages", 0}}), FailsWith("folder_protected"));
  EXPECT_THAT(call("folder_rename", {{"path", "INBOX"}, {"name", "A"}}), FailsWith("folder_protected"));
  // Names are compared without regard to case: "trash" collides with Trash, and "PROJETS" below
  // with Projets. Renaming a folder to the name it already has is no collision.
  EXPECT_THAT(call("folder_rename", {{"path", "Projets"}, {"name", "trash"}}), FailsWith("folder_exists"));
  EXPECT_THAT(call("folder_rename", {{"path", "Projets"}, {"name", "Projets"}}), Succeeds());
  EXPECT_THAT(call("folder_create", {{"name", "PROJETS"}}), FailsWith("folder_exists"));
  EXPECT_THAT(call("folder_create", {{"parent", "Absent"}, {"name", "A"}}), FailsWith("folder_missing"));
  // This name passes the program's own checks and is turned down by the server, whose refusal is
  // reported under its own code.
  EXPECT_THAT(call("folder_create", {{"name", "~a"}}), FailsWith("server_refused", HasSubstr("refusé de créer")));

  call("account_set_read_only", {{"readOnly", true}}).value();
  // One set of arguments serves all four commands. The count 4 is right this time, so deletion is
  // refused for read-only mode alone.
  for (const auto* command : {"folder_create", "folder_rename", "folder_delete", "folder_details"}) {
    EXPECT_THAT(call(command, {{"path", "Projets/2024"}, {"name", "A"}, {"confirmedMessages", 4}}),
                FailsWith("read_only"));
  }
  // After all the refusals, the list has to equal the one taken at the start.
  EXPECT_EQ(call("mail_folders").value(), before);
}

TEST_F(FolderChanges, DescribeAFolderBeforeItsDeletion) {
  other.command("CREATE A/B/C");
  other.append("A/B/C", numbered_messages(2));
  EXPECT_EQ(call("folder_details", {{"path", "A/B/C"}}).value(),
            Json::parse(R"({"path":"A/B/C","label":"C","messages":2,"subfolders":[],"rules":[],"blocked":null})"));
  const Json parent = call("folder_details", {{"path", "A"}}).value();
  // Subfolders are given by label at every depth, not only the direct children: C lies under B.
  EXPECT_EQ(parent["subfolders"], (Json{"B", "C"}));
  EXPECT_THAT(parent["blocked"].dump(), HasSubstr("sous-dossiers"));
  EXPECT_THAT(call("folder_details", {{"path", "INBOX"}}).value()["blocked"].dump(), HasSubstr("dossier système"));
}

TEST_F(FolderChanges, AccessIsTheServersUnlessTheAccountIsInConsultation) {
  EXPECT_EQ(
      call("mail_folder_access").value(),
      Json::parse(R"({"readOnly":false,"supportsMove":true,"uidplus":true,"keywords":true,"customKeywords":true})"));
  call("account_set_read_only", {{"readOnly", true}}).value();
  // With the server gone the call still succeeds, so a read-only account is answered without a
  // connection, with each capability off.
  servers.stop();
  EXPECT_EQ(
      call("mail_folder_access").value(),
      Json::parse(R"({"readOnly":true,"supportsMove":false,"uidplus":false,"keywords":false,"customKeywords":false})"));
}

TEST(FolderDetails, BlockAFolderThatTheServerOpensReadOnly) {
  // EXAMINE opens a mailbox read-only by definition and says nothing about rights. Only the answer
  // to SELECT can show that the server refuses changes, which is why the script needs both.
  ScriptedServer server{logs_in(),
                        names_namespaces(),
                        answers(R"(LIST "" *)", {"* LIST () NIL B"}),
                        answers("NOOP"),
                        examines("B"),
                        answers("NOOP"),
                        answers("CAPABILITY"),
                        answers(R"(SELECT "B")", {"* OK [READ-ONLY]"})};
  TestProgram program;
  const Json arguments{{"accountId", program.seed_account(scripted_account(server))}, {"path", "B"}};
  EXPECT_THAT(program.ok("folder_details", arguments)["blocked"].dump(), HasSubstr("lecture seule"));
}

TEST(MailFolders, RepairsANameThatIsNotUtf8) {
  // The byte FF never occurs in UTF-8, and a JSON reply has to be valid UTF-8, so it becomes
  // U+FFFD in the path as well as in the label.
  ScriptedServer server{logs_in(), names_namespaces(), answers(R"(LIST "" *)", {"* LIST () NIL \"A\xFF\""})};
  TestProgram program;
  const Json folder = program.ok("mail_folders", {{"accountId", program.seed_account(scripted_account(server))}})[0];
  EXPECT_EQ(folder["path"], "A\uFFFD");
  EXPECT_EQ(folder["label"], "A\uFFFD");
}

}  // namespace
}  // namespace velmor::test
