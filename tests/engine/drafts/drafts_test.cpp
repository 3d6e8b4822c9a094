/*
 * Sends the draft commands to a test program and checks the replies, the events and the files left
 * on disk. The fixture's helpers each build one request about draft "d", and those that take a
 * window use compose-1 unless told otherwise, so a test states only the fields that matter to it.
 * Attachments are put before the save that names them, because a save refuses a file that was
 * never put. The last test runs the built program as two successive processes on one profile, to
 * prove that an answered save survives a kill.
 */
#include "base/base64.hpp"
#include "support/matchers.hpp"
#include "support/process.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// update replaces whole top-level members: passing accountId "acc-2" keeps id "d" and mode "new",
// while passing an id replaces "d".
Json draft(const Json& fields = Json::object()) {
  Json document{{"id", "d"}, {"accountId", "acc-1"}, {"mode", "new"}};
  document.update(fields);
  return document;
}

class Drafts : public testing::Test {
 protected:
  Reply save(const char* kind, const Json& fields = Json::object(), std::string window = "compose-1") {
    return program.call("draft_save", {{"draft", draft(fields)}, {"kind", kind}}, {std::move(window)});
  }
  Reply load(std::string window = "compose-1") {
    return program.call("draft_load", {{"draftId", "d"}}, {std::move(window)});
  }
  Reply put(const std::string& data) {
    // No save has to come first: several tests put a file before the draft itself exists.
    return program.call("draft_attachment_put",
                        {{"draftId", "d"}, {"name", "é.bin"}, {"mimeType", ""}, {"data", data}});
  }
  Reply get(const Json& attachment) {
    return program.call("draft_attachment_get", {{"draftId", "d"}, {"attachmentId", attachment["id"]}});
  }
  void destroy_window(std::string_view window) { program.engine().drafts.release_window(window); }
  // With "" this is the draft's folder itself, which lets a test see that the whole folder is
  // gone.
  fs::path file(const char* name) const { return program.data() / "drafts/d" / name; }

  TestProgram program;
};

TEST_F(Drafts, AreStoredWithEveryMemberAndNameTheOriginalsAccountOnlyWhenItDiffers) {
  const Json original{{"folder", "INBOX"}, {"uid", 7}, {"accountId", "acc-1"}};
  // The file on disk drops the unknown member, takes its updatedAt from the savedAt of the reply,
  // and leaves out the original's account because it equals the draft's, acc-1.
  const auto saved = save("auto", {{"original", original}, {"updatedAt", "ignored"}, {"unknown", 1}});
  ASSERT_THAT(saved, Succeeds());
  EXPECT_EQ(read_file(file("auto.json")),
            R"({"id":"d","accountId":"acc-1","mode":"new","original":{"folder":"INBOX","uid":7},"inReplyTo":null,)"
            R"("references":[],"to":[],"cc":[],"bcc":[],"groups":[],"subject":"","body":"","quoted":"",)"
            R"("signatureText":"","includeSignature":false,"signatureEdited":false,"includeOriginalFiles":false,)"
            R"("attachments":[],"updatedAt":)" +
                saved->at("savedAt").dump() + "}");

  // The draft now belongs to acc-2 and the original to acc-1, so the original has to carry its own
  // account to be found again.
  ASSERT_THAT(save("auto", {{"original", original}, {"accountId", "acc-2"}}), Succeeds());
  EXPECT_EQ(load().value()["document"]["original"], original);
}

TEST_F(Drafts, AnAutomaticSaveWinsUntilItIsDiscardedWithItsFiles) {
  const Json kept = put("AAE=").value();
  ASSERT_THAT(save("manual", {{"subject", "saved"}, {"attachments", {kept}}}), Succeeds());
  const Json added = put("AAI=").value();
  ASSERT_THAT(save("auto", {{"subject", "later"}, {"attachments", {added}}}), Succeeds());
  EXPECT_EQ(load().value()["document"]["subject"], "later");
  EXPECT_EQ(load().value()["recovered"], true);

  // Discarding removes the automatic save and the file that only it named. The other file stays
  // because the manual save still lists it.
  program.ok("draft_discard", {{"draftId", "d"}});
  EXPECT_EQ(load().value()["document"]["subject"], "saved");
  EXPECT_EQ(load().value()["recovered"], false);
  EXPECT_THAT(get(kept), SucceedsWith("AAE="));
  EXPECT_THAT(get(added), FailsWith("not_found"));

  ASSERT_THAT(save("auto", {{"attachments", {kept}}}), Succeeds());
  // This manual save replaces both older ones and lists no attachment, so the file that only they
  // named goes too.
  ASSERT_THAT(save("manual"), Succeeds());
  EXPECT_EQ(load().value()["recovered"], false);
  EXPECT_THAT(get(kept), FailsWith("not_found"));
}

TEST_F(Drafts, GoWholeWhenDeletedOrDiscardedUnsaved) {
  for (const auto& [kind, command] : {std::pair{"auto", "draft_discard"}, {"manual", "draft_delete"}}) {
    ASSERT_THAT(save(kind, {{"attachments", {put("AAE=").value()}}}), Succeeds());
    EXPECT_THAT(program.call(command, {{"draftId", "d"}}), Succeeds());
    EXPECT_FALSE(fs::exists(file("")));
    // The second removal finds nothing left and still succeeds.
    EXPECT_THAT(program.call(command, {{"draftId", "d"}}), Succeeds());
  }
  EXPECT_EQ(program.events("drafts-changed").size(), 4U);
  EXPECT_THAT(load(), FailsWith("not_found", "Brouillon introuvable."));
}

TEST_F(Drafts, AnExplicitSaveFailsWhenTheAutomaticOneCannotBeRemoved) {
  // auto.json becomes a folder with something in it, which a plain file removal cannot delete. The
  // manual save has to fail then, since a leftover automatic save would win at the next load.
  write_file(file("auto.json/obstacle"), "");
  EXPECT_THAT(save("manual"), FailsWith("draft_storage"));
  EXPECT_THAT(read_file(program.journal_file()), HasSubstr("[drafts] effacement de la sauvegarde : "));
}

TEST_F(Drafts, AFailedSaveKeepsThePreviousOne) {
  ASSERT_THAT(save("auto", {{"subject", "first"}}), Succeeds());
  // Writes to /dev/full fail for lack of space. The link can only be made because the first save
  // created the draft's folder.
  fs::create_symlink("/dev/full", file("auto.tmp"));

  EXPECT_THAT(save("auto"), FailsWith("draft_storage"));
  // The blocked auto.tmp is still in place, so these error codes show that the mode and the
  // attachments are checked before the draft is written.
  EXPECT_THAT(save("auto", {{"mode", "Reply"}}), FailsWith("invalid_configuration", "Type de brouillon invalide."));
  EXPECT_THAT(save("auto", {{"attachments", {{{"id", "x"}, {"name", "é"}, {"mimeType", ""}, {"size", 1}}}}}),
              FailsWith("draft_attachment_missing", HasSubstr("« é »")));
  EXPECT_EQ(load().value()["document"]["subject"], "first");
}

TEST_F(Drafts, NoIdLeadsOutOfTheirFolder) {
  const auto refused = FailsWith("invalid_configuration", "Identifiant de brouillon invalide.");
  // Joining "/tmp" to a path replaces that path altogether, and ".." climbs out of it. The 81
  // letters are one past the longest id, as the 80 accepted below show.
  for (const std::string& id : {std::string(), std::string(".."), std::string("/tmp"), std::string(81, 'a')}) {
    EXPECT_THAT(save("auto", {{"id", id}}), refused);
    EXPECT_THAT(program.call("draft_delete", {{"draftId", id}}), refused);
    // Here draftId stays "d" and the attachment's id is the bad one: both kinds of id obey the
    // same rule.
    EXPECT_THAT(get({{"id", id}}), refused);
  }
  EXPECT_THAT(save("auto", {{"id", std::string(80, 'a')}}), Succeeds());
}

TEST_F(Drafts, BelongToOneWindowUntilItIsDestroyed) {
  ASSERT_THAT(save("auto"), Succeeds());
  // compose-10 begins with compose-1, so comparing windows by prefix would let it in, and
  // destroying it would release the other window's draft.
  EXPECT_THAT(load("compose-10"), FailsWith("draft_open"));
  EXPECT_THAT(save("auto", Json::object(), "compose-10"), FailsWith("draft_open"));
  destroy_window("compose-10");
  // A draft that a window holds stays out of the list until that window releases it.
  EXPECT_THAT(program.ok("drafts_list"), IsEmpty());
  EXPECT_THAT(program.events("drafts-changed"), IsEmpty());

  destroy_window("compose-1");
  EXPECT_EQ(program.events("drafts-changed").size(), 1U);
  EXPECT_EQ(program.ok("drafts_list").size(), 1U);
  EXPECT_THAT(load("compose-10"), Succeeds());
}

TEST_F(Drafts, AreListedNewestFirstAndADamagedOneIsReportedAndKept) {
  const auto store = [&](const char* path, const Json& fields) {
    write_file(program.data() / "drafts" / path, draft(fields).dump());
  };
  const auto group = [](const char* field) { return Json{{"field", field}, {"groupId", "g"}, {"name", field}}; };
  store("undated/manual.json", {{"id", "undated"}});
  store("old/manual.json", {{"id", "old"}, {"updatedAt", "2025"}});
  // One group is in cc and one in to, and the summary's toGroups may name only the second.
  store("new/auto.json", {{"id", "new"}, {"updatedAt", "2026"}, {"groups", {group("cc"), group("to")}}});
  store("not an id/auto.json", Json::object());
  store("d/manual.json", Json::object());
  // The automatic save is cut short beside a sound manual one. Loading reports the damage instead
  // of falling back on the manual save, and the damaged bytes stay as they were.
  write_file(file("auto.json"), R"({"id":"d","accou)");

  const Json list = program.ok("drafts_list");
  ASSERT_EQ(list.size(), 3U);
  EXPECT_EQ(list[0], Json::parse(R"({"id":"new","accountId":"acc-1","mode":"new","subject":"","to":[],
                                     "toGroups":["to"],"updatedAt":"2026","attachments":0,"recovered":true})"));
  EXPECT_EQ(list[1]["id"], "old");
  EXPECT_THAT(load(), FailsWith("draft_corrupt"));
  EXPECT_EQ(read_file(file("auto.json")), R"({"id":"d","accou)");
  EXPECT_THAT(read_file(program.journal_file()), HasSubstr("brouillon illisible"));
}

TEST_F(Drafts, RefuseAFileThatIsTooLargeOrBadlyEncoded) {
  // The limit applies to the decoded bytes, and this file is one byte past it.
  EXPECT_THAT(put(encode_base64(std::string(kMaxDraftAttachmentBytes + 1, 'x'))),
              FailsWith("draft_attachment_too_large"));
  EXPECT_THAT(put("AAE"), FailsWith("invalid_configuration", "Pièce jointe illisible."));
}

TEST(DraftsOfAKilledProgram, AreThereWithTheirFiles) {
  const TempDir profile;
  const auto call = [](Process& program, const char* command, const Json& arguments) {
    program.write(Json{{"id", 1}, {"window", "compose-1"}, {"command", command}, {"args", arguments}}.dump() + "\n");
    // A null Json contains nothing, so at least one line is read, and lines without an id are
    // skipped. Requests go one at a time, which is why the same id serves for all.
    Json line;
    while (!line.contains("id")) line = Json::parse(program.read_line().value());
    return line.at("ok");
  };

  Process first({VELMOR_BINARY_DIR "/velmor-drive", profile.path()});
  const Json file =
      call(first, "draft_attachment_put", {{"draftId", "d"}, {"name", "a"}, {"mimeType", ""}, {"data", "AP8="}});
  call(first, "draft_save", {{"draft", draft({{"attachments", {file}}})}, {"kind", "auto"}});
  // The kill comes right after the reply, so whatever the second process finds was already written
  // when the save was answered.
  first.kill();

  Process second({VELMOR_BINARY_DIR "/velmor-drive", profile.path()});
  EXPECT_THAT(call(second, "draft_load", {{"draftId", "d"}})["document"]["attachments"], ElementsAre(file));
  EXPECT_EQ(call(second, "draft_attachment_get", {{"draftId", "d"}, {"attachmentId", file["id"]}}), "AP8=");
}

}  // namespace
}  // namespace velmor::test
