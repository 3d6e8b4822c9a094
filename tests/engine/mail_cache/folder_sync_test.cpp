/*
 * Checks how the cache of a folder is filled and kept in step with the server. History downloads
 * go from the newest message to the oldest in batches and can be cancelled, cut and resumed;
 * refreshes pick up what another client changed. A second client alters the mailbox, a relay
 * records the commands sent, and restarts show what reached the disk. Cache files are also deleted
 * on purpose, to see what gets written and what a refresh can recover.
 */
#include "support/imap_relay.hpp"
#include "support/mailbox_test.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class FolderSyncTest : public MailboxTest {
 protected:
  /// Downloads the history of a folder, and acts once after its first batch.
  Reply history(const std::function<void()>& after_first_batch = [] {}, const std::string& folder = "INBOX") {
    // progress holds only the messages of the latest download, and its size is what tells when the
    // first batch is done.
    progress.clear();
    const auto on_progress = [&](const Json& message) {
      progress.push_back(message);
      // The first message reports 0 done before anything is fetched, so the second one marks the
      // end of the first batch.
      if (progress.size() == 2) after_first_batch();
    };
    return call("mail_history", {{"folder", folder}, {"job", "j"}, {"onProgress", 1}}, {.on_progress = on_progress});
  }

  // fetched and remaining count this run, known is what the cache holds afterwards, and present is
  // what the folder holds on the server.
  static Json outcome(int fetched, int remaining, bool cancelled, int known, int present) {
    return {{"fetched", fetched},
            {"remaining", remaining},
            {"cancelled", cancelled},
            {"known", known},
            {"present", present}};
  }

  std::vector<Json> progress;
};

TEST_F(FolderSyncTest, ARefreshFollowsTheServer) {
  EXPECT_THAT(call("mail_cached"), SucceedsWith(Json()));
  other.append("INBOX", numbered_messages(5));
  // A limit of 0 still fetches one message.
  EXPECT_EQ(call("mail_messages", {{"limit", 0}}).value()["known"], 1);
  EXPECT_EQ(call("mail_messages", {{"limit", 4}}).value()["complete"], false);
  EXPECT_EQ(cached("subject"), (Json{"2", "3", "4", "5"}));

  other.expunge("INBOX", 2);
  // A message marked as deleted leaves the cache just like the expunged one, although it is still
  // on the server.
  other.command("UID STORE 3 +FLAGS (\\Deleted)");
  other.command("UID STORE 4 +FLAGS (\\Flagged Rouge)");
  refresh();
  // Message 1, left out by the limit of 4, comes in with this refresh, so the folder is now
  // complete.
  EXPECT_EQ(cached("uid"), (Json{1, 4, 5}));
  EXPECT_EQ(cached("flagged"), (Json{false, true, false}));
  EXPECT_EQ(cached("keywords")[1], Json{"Rouge"});
  EXPECT_EQ(call("mail_cached").value()["complete"], true);
}

TEST_F(FolderSyncTest, ARefreshWritesOnlyWhatChangedInTheFolder) {
  other.append("INBOX", numbered_messages(3));
  refresh();
  const auto files = std::filesystem::recursive_directory_iterator(program.data() / "mail-cache");
  const auto file = std::ranges::find_if(files, [](const auto& entry) { return entry.path().extension() == ".json"; });
  ASSERT_NE(file, std::filesystem::recursive_directory_iterator());
  const std::filesystem::path path = file->path();

  // The missing file serves as a detector: if it is still missing after a refresh, the refresh did
  // not write the folder out whole.
  std::filesystem::remove(path);
  refresh();
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing had changed";
  // Selects INBOX for the second client, which the STORE after it needs.
  other.search("INBOX");
  other.command("UID STORE 2 +FLAGS (\\Seen)");
  refresh();
  EXPECT_FALSE(std::filesystem::exists(path)) << "a line of the journal tells the change";
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(path).replace_extension("marks")));
  // There is no restart before this check, since the file that a new program would read has been
  // deleted.
  EXPECT_EQ(cached("seen"), (Json{false, true, false}));
}

TEST_F(FolderSyncTest, ALookAtTheFlagsFindsEveryChangeButTheProgramsOwnMarks) {
  other.append("INBOX", numbered_messages(3));
  refresh();
  const auto changed = [&] { return program.engine().folder_sync.refresh_changed({account_id, "INBOX"}).value(); };
  EXPECT_FALSE(changed());
  call("mail_set_flags", {{"uids", {2}}, {"flag", "seen"}, {"value", true}}).value();
  call("mail_set_keyword", {{"uids", {1, 3}}, {"keyword", "Rouge"}, {"value", true}}).value();
  // The program's own marks went into the cache along with the STORE, so the server's flags hold
  // no news.
  EXPECT_FALSE(changed()) << "the cache holds them already";

  other.search("INBOX");
  other.command("UID STORE 3 +FLAGS (\\Flagged)");
  EXPECT_TRUE(changed());
  // The look before this one stored what it found, so the same change isn't reported twice.
  EXPECT_FALSE(changed());
  other.append("INBOX", numbered_messages(1));
  EXPECT_TRUE(changed());
  // Still three entries for four messages: the look noticed the new message without putting it in
  // the cache.
  EXPECT_EQ(cached("flagged"), (Json{false, false, true}));
}

TEST_F(FolderSyncTest, HistoryReportsProgressSetsNoFlagAndOutlivesTheServer) {
  other.append("INBOX", numbered_messages(450));
  EXPECT_EQ(history().value(), outcome(450, 0, false, 450, 450));
  // known equals done because the cache started empty. With batches of 200, 450 messages give the
  // steps 0, 200, 400 and 450.
  const auto step = [](int done) {
    return Json{{"folder", "INBOX"}, {"done", done}, {"total", 450}, {"known", done}, {"present", 450}};
  };
  EXPECT_THAT(progress, ElementsAre(step(0), step(200), step(400), step(450)));
  // Downloading must not mark messages as read on the server.
  EXPECT_THAT(other.search("INBOX", "SEEN"), IsEmpty());

  const Json view = call("mail_cached").value();
  // With the server gone and the program started afresh, the view can only come from disk.
  servers.stop();
  program.restart();
  EXPECT_THAT(call("mail_messages", {{"limit", 1}}), FailsWith("network"));
  EXPECT_TRUE(call("mail_cached").value() == view);
}

TEST_F(FolderSyncTest, HistoryStopsWhenCancelledOrCutAndKeepsTheNewest) {
  other.append("INBOX", numbered_messages(650));
  const auto cancel = [&] { program.ok("mail_history_cancel", {{"job", "j"}}); };
  // A cancellation that arrives before its job stops that job at the start, with nothing fetched.
  // It is then used up, as the next run under the same name gets through its first batch.
  cancel();
  EXPECT_EQ(history().value(), outcome(0, 650, true, 0, 650));
  EXPECT_EQ(history(cancel).value(), outcome(200, 450, true, 200, 650));
  // The run continues where the cancelled one stopped and gets its first batch before the cut. The
  // cache then holds 200 + 200 = 400 of the 650 messages, so its oldest uid is 650 - 400 + 1 =
  // 251.
  EXPECT_THAT(history([&] { servers.stop(); }), FailsWith("network"));
  program.restart();
  EXPECT_EQ(cached("uid").front(), 251);
}

TEST_F(FolderSyncTest, HistorySurvivesAChangeOfUidValidity) {
  other.command("CREATE A");
  other.append("A", numbered_messages(250));
  const auto recreate = [&] {
    // Dovecot may reset a folder again when a session still had its namesake open.
    program.engine().imap_pool.retire_session(account_id);
    other.command("DELETE A");
    other.command("CREATE A");
    other.append("A", std::vector<std::string>(210, "Subject: new\r\n\r\n"));
  };
  // The folder is replaced after the first batch. The run ends without an error and still reports
  // the old folder, 200 fetched and 50 remaining, rather than taking uids from the new one.
  EXPECT_EQ(history(recreate, "A").value(), outcome(200, 50, false, 200, 250));
  // All 210 messages are fetched again and known is 210, not 410, so the 200 rows of the old
  // folder were dropped.
  EXPECT_EQ(history([] {}, "A").value(), outcome(210, 0, false, 210, 210));
  const Json view = call("mail_cached", {{"folder", "A"}}).value();
  for (const Json& row : view["messages"]) ASSERT_EQ(row["subject"], "new");
}

TEST_F(FolderSyncTest, HistorySinceADateTakesWhatArrivedFromThatDay) {
  // One APPEND carries two messages of one byte each. The + in {1+} lets the client send the bytes
  // without waiting for the server, so the command can go out in one piece.
  other.command("APPEND INBOX \"04-Jan-2024 12:00:00 +0000\" {1+}\r\na \"05-Jan-2024 12:00:00 +0000\" {1+}\r\nb");
  const auto since = [&](const char* date) {
    return call("mail_history", {{"since", date}, {"job", "j"}, {"onProgress", 1}});
  };
  // The day itself is included. present still counts the older message, while remaining counts
  // only what the date asks for.
  EXPECT_EQ(since("2024-01-05").value(), outcome(1, 0, false, 1, 2));
  EXPECT_EQ(cached("uid"), Json{2});
  // The first has the right form but names no real day. 257 is 256 + 1, so a month cut down to one
  // byte would pass as January.
  for (const auto* date : {"2024-02-30", "05/01/2024", "2024-257-01", ""}) {
    EXPECT_THAT(since(date), FailsWith("invalid_configuration", "Date invalide.")) << date;
  }
}

TEST_F(FolderSyncTest, ALargeFolderIsSearchedRatherThanFetchedWhole) {
  ImapRelay relay(servers);
  account_id = program.seed_account(relay.account());
  other.append("INBOX", numbered_messages(5000));
  history().value();
  // A first download reads the flags of the whole folder in one FETCH. Taking the commands also
  // empties the record, so the list further down starts with the refresh.
  EXPECT_THAT(relay.take_commands("(UID FLAGS)"), ElementsAre("FETCH 1:* (UID FLAGS)"));

  other.append("INBOX", numbered_messages(1));
  other.command("SELECT INBOX");
  // 1 lies far outside the newest 2000 messages and 5000 inside them, so the two changes are found
  // in different ways.
  other.command("UID STORE 1,5000 +FLAGS (\\Seen \\Flagged)");
  other.command("UID STORE 2 +FLAGS (\\Deleted)");
  EXPECT_EQ(call("mail_messages", {{"limit", 50}}).value()["known"], 5000);
  // Of 5001 messages, 3002:* covers the newest 2000. The changes of older ones, here message 1,
  // come from the CHANGEDSINCE fetch, and the new message 5001 is then fetched by its uid. Message
  // 2 is deleted, which leaves 5000 known.
  EXPECT_THAT(relay.take_commands(),
              ElementsAre("NOOP", R"(EXAMINE "INBOX" (CONDSTORE))", "UID SEARCH UNDELETED", "FETCH 3002:* (UID FLAGS)",
                          "UID SEARCH UNSEEN", testing::StartsWith("UID FETCH 1:* (UID FLAGS) (CHANGEDSINCE "), "NOOP",
                          R"(EXAMINE "INBOX")", testing::StartsWith("UID FETCH 5001 (")));
  const auto marks_of = [&](Uid uid) {
    return program.engine().mail_cache.read({account_id, "INBOX"}, [&](const FolderCache& folder) {
      return std::pair(folder.messages.at(uid).seen, folder.messages.at(uid).flagged);
    });
  };
  EXPECT_EQ(marks_of(1), std::pair(true, true));
  EXPECT_EQ(marks_of(3), std::pair(false, false));
  EXPECT_EQ(marks_of(5000), std::pair(true, true));
  program.restart();  // The relay ends only once the program has let go of it.
}

/// Another client flags and labels old messages of a large folder, then takes a flag and a label off again: each
/// refresh finds it, by the changes since the cache's MODSEQ where the server counts them, by searches otherwise.
TEST_F(FolderSyncTest, ARefreshFindsTheMarksOfOldMessagesOfALargeFolder) {
  // asked is a piece of text that must occur in the commands of a refresh. It tells the two ways
  // apart: changes counted by the server, or searches by keyword.
  struct Server {
    const char* port;
    const char* asked;
    const char* folder;
  };
  for (const auto& [port, asked, folder] :
       {Server{"IMAP_TLS_PORT", "CHANGEDSINCE", "Large"}, Server{"IMAP_BASIC_TLS_PORT", "KEYWORD", "Large-basic"}}) {
    ImapClient client(servers, Servers::kUser, port);
    client.command(fmt::format("CREATE {}", folder));
    client.append(folder, numbered_messages(6000));
    client.command(fmt::format("SELECT {}", folder));
    ImapRelay relay(servers, port);
    account_id = program.seed_account(relay.account());
    EXPECT_EQ(history([] {}, folder).value()["known"], 6000) << port;
    const FolderKey key{account_id, folder};
    const auto marks = [&](Uid uid) {
      return program.engine().mail_cache.read(key, [&](const FolderCache& cache) {
        const MessageSummary& row = cache.messages.at(uid);
        // The tuple holds copies, so the result doesn't depend on the cache row once the read is
        // over.
        return std::tuple(row.flagged, row.important, row.keywords);
      });
    };
    using Marks = std::tuple<bool, bool, std::vector<std::string>>;

    client.command("UID STORE 10 +FLAGS (\\Flagged $Important)");
    client.command("UID STORE 11,12 +FLAGS (Rouge)");
    // Throws away the commands of the download, so the check after the refresh can't be met by an
    // earlier one.
    relay.take_commands();
    EXPECT_TRUE(program.engine().folder_sync.refresh_changed(key).value()) << port;
    EXPECT_THAT(relay.take_commands(asked), testing::Not(IsEmpty())) << port;
    // $Important shows up as the important mark and not among the keywords.
    EXPECT_EQ(marks(10), Marks(true, true, {})) << port;
    EXPECT_EQ(marks(11), Marks(false, false, {"Rouge"})) << port;

    client.command("UID STORE 10 -FLAGS (\\Flagged)");
    client.command("UID STORE 11 -FLAGS (Rouge)");
    ASSERT_TRUE(program.engine().folder_sync.refresh_changed(key).value()) << port;
    // Flags that were taken off must also have been stored, or each refresh would report them
    // again.
    EXPECT_FALSE(program.engine().folder_sync.refresh_changed(key).value()) << port;
    program.restart();
    EXPECT_EQ(marks(10), Marks(false, true, {})) << port;
    program.restart();  // The relay ends only once the program has let go of it.
    EXPECT_EQ(marks(11), Marks(false, false, {})) << port;
    // Message 12 got the label together with 11 but kept it, so removing a label must not clear it
    // from the other messages that carry it.
    EXPECT_EQ(marks(12), Marks(false, false, {"Rouge"})) << port;

    // A kill after the server took the program's own marks, before the journal did: one refresh finds them too.
    call("mail_set_flags", {{"folder", folder}, {"uids", {20}}, {"flag", "flagged"}, {"value", true}}).value();
    call("mail_set_keyword", {{"folder", folder}, {"uids", {21}}, {"keyword", "Vert"}, {"value", true}}).value();
    const auto journal =
        std::filesystem::path(program.engine().mail_cache.folder_cache_path(key)).replace_extension("marks");
    program.restart();
    // The journal goes after the restart and before the first read, so the new program loads the
    // folder without the last marks. The next check confirms that they are gone from the cache
    // while the server still has them.
    std::filesystem::remove(journal);
    EXPECT_EQ(marks(20), Marks(false, false, {})) << port;
    program.engine().folder_sync.refresh_changed(key).value();
    EXPECT_EQ(marks(20), Marks(true, false, {})) << port;
    EXPECT_EQ(marks(21), Marks(false, false, {"Vert"})) << port;
    EXPECT_EQ(marks(10), Marks(false, true, {})) << port;
    program.restart();  // The relay ends only once the program has let go of it.
  }
}

}  // namespace
}  // namespace velmor::test
