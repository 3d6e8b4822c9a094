/*
 * Checks the mail cache by editing a folder in memory and then looking at what reached the disk: a
 * JSON file for the folder and, beside it, a journal whose lines hold changes that the file does
 * not have yet. The fixture joins one temporary directory, one hand-moved clock and one folder
 * key. Its tests change the folder, save it, and open a second cache on the same directory to see
 * what a restart would find. The tests after the fixture's call the parts directly, without a
 * cache directory: reading and writing the file text, comparing a folder with a snapshot from the
 * server, and listing rows for display.
 */
#include "engine/mail_cache/mail_cache.hpp"

#include <gmock/gmock.h>

#include "support/test_program.hpp"

namespace velmor::test {
namespace {

using namespace std::chrono_literals;

// Fields not set here keep their defaults. The tests rely on a new row being unseen and having no
// keywords.
MessageSummary row(Uid uid, std::string date = "") {
  MessageSummary summary;
  summary.uid = uid;
  summary.date = std::move(date);
  return summary;
}

class MailCacheTest : public testing::Test {
 protected:
  // Also sets the UIDVALIDITY to 7, the value that batches, snapshots and journal lines must name
  // to be accepted. Call it before filing rows.
  void set_present(std::uint32_t present) {
    cache.edit(key, [&](FolderCache& folder) {
      folder.uid_validity = 7;
      folder.present = present;
      return true;
    });
  }

  /// None when there is no file.
  std::optional<std::uint32_t> present_on_disk() {
    if (!std::filesystem::exists(cache.folder_cache_path(key))) return std::nullopt;
    return Json::parse(read_file(cache.folder_cache_path(key)))["present"];
  }

  /// Three rows, and a file that holds them.
  void save_three_rows() {
    // The order matters: the batch is filed under UIDVALIDITY 7, which the folder has only after
    // this call.
    set_present(3);
    // A failed ASSERT leaves this helper only, so the calling test would still go on without its
    // rows.
    ASSERT_TRUE(cache.file_summaries(key, 7, {row(1), row(2), row(3)}));
    cache.save_folder_cache(key, Save::Forced);
  }

  [[nodiscard]] std::filesystem::path journal() const {
    return std::filesystem::path(cache.folder_cache_path(key)).replace_extension("marks");
  }

  /// What a new start of the program finds, as UID and seen of each row, then the count present.
  std::pair<std::vector<std::pair<Uid, bool>>, std::uint32_t> after_a_restart() {
    // A second cache shares no memory with the fixture's, so what it reads comes from the file and
    // the journal alone. The fixture's cache keeps its own state and can go on being changed
    // afterwards.
    MailCache restarted{root.path(), {.steady = [this] { return now; }}};
    return restarted.read(key, [](const FolderCache& folder) {
      std::vector<std::pair<Uid, bool>> rows;
      for (const auto& [uid, summary] : folder.messages) rows.emplace_back(uid, summary.seen);
      return std::pair(rows, folder.present);
    });
  }

  // Declared before the cache because members are built in this order and destroyed in reverse:
  // the directory and the clock must exist before the cache that uses them, and outlive it.
  TempDir root;
  SteadyInstant now;
  // The lambda reads the member at each call, so moving it forward in a test takes effect at the
  // next save without any waiting.
  MailCache cache{root.path(), {.steady = [this] { return now; }}};
  const FolderKey key{"acc-1", "INBOX"};
};

using Rows = std::vector<std::pair<Uid, bool>>;
constexpr FlagChange kSeen{.flag = MailFlag::Seen, .value = true};

TEST_F(MailCacheTest, ThrottlesSavesUnlessForced) {
  set_present(1);
  // The two steps add up to exactly 4000 ms: after 3999 ms a throttled save still writes nothing,
  // one millisecond later it does. The wait applies even to a folder that has no file yet.
  now += 3999ms;
  cache.save_folder_cache(key, Save::Throttled);
  EXPECT_EQ(present_on_disk(), std::nullopt);
  now += 1ms;
  cache.save_folder_cache(key, Save::Throttled);
  // Compares the whole text, so a change in the names or the order of the members shows up here.
  EXPECT_EQ(read_file(cache.folder_cache_path(key)), R"({"uidValidity":7,"present":1,"journalled":0,"messages":[]})");

  // No time has passed since the last write, so the throttled save leaves 1 on disk and the forced
  // one writes 2.
  set_present(2);
  cache.save_folder_cache(key, Save::Throttled);
  EXPECT_EQ(present_on_disk(), 1);
  cache.save_folder_cache(key, Save::Forced);
  EXPECT_EQ(present_on_disk(), 2);

  // With the file deleted, a needless write would show, since it would bring the file back.
  std::filesystem::remove(cache.folder_cache_path(key));
  cache.save_folder_cache(key, Save::Forced);
  EXPECT_EQ(present_on_disk(), std::nullopt) << "nothing had changed";
}

TEST_F(MailCacheTest, WritesDeferredSavesAtCheckpointsButPutsNoForcedSaveOff) {
  {
    const MailCache::DeferredSaves deferred(cache, key);
    set_present(1);
    // An hour is far beyond the four-second wait, so it is the deferral, not the throttle, that
    // keeps the file from being written.
    now += 1h;
    cache.save_folder_cache(key, Save::Deferrable);
    EXPECT_EQ(present_on_disk(), std::nullopt);
    deferred.checkpoint();
    EXPECT_EQ(present_on_disk(), 1);

    // A checkpoint still keeps to the wait: 1 was written at this same instant, so 2 stays in
    // memory until the forced save.
    set_present(2);
    deferred.checkpoint();
    EXPECT_EQ(present_on_disk(), 1) << "written less than four seconds ago";
    cache.save_folder_cache(key, Save::Forced);
    EXPECT_EQ(present_on_disk(), 2);
    // No save follows this edit. The end of the scope writes it, although the clock has not moved
    // since the last write.
    set_present(3);
  }
  EXPECT_EQ(present_on_disk(), 3);
}

TEST_F(MailCacheTest, FilesNoBatchThatCameTooLate) {
  set_present(1);
  // UIDs mean something only under their UIDVALIDITY. The folder is at 7, so a batch fetched under
  // 6 is refused.
  EXPECT_FALSE(cache.file_summaries(key, 6, {row(1)}));
  EXPECT_TRUE(cache.file_summaries(key, 7, {row(1)}));
  cache.save_folder_cache(key, Save::Forced);

  // Forgetting the account outlasts later edits: the batch is refused although it names 7 again,
  // and even a forced save creates no file.
  cache.forget_account(key.account_id);
  set_present(2);
  EXPECT_FALSE(cache.file_summaries(key, 7, {row(2)}));
  cache.save_folder_cache(key, Save::Forced);
  EXPECT_TRUE(std::filesystem::is_empty(root / "mail-cache"));
}

TEST_F(MailCacheTest, KeepsMarksBesideTheFileUntilTheNextSaveWritesIt) {
  set_present(3);
  ASSERT_TRUE(cache.file_summaries(key, 7, {row(1), row(2), row(3)}));
  cache.save_folder_cache(key, Save::Forced);
  const std::string file = read_file(cache.folder_cache_path(key));
  const auto journal = std::filesystem::path(cache.folder_cache_path(key)).replace_extension("marks");
  using Marks = std::vector<std::pair<bool, std::vector<std::string>>>;
  // Opens a new cache at each call and lists seen and keywords in UID order, so the second entry
  // is message 2 throughout.
  const auto marks_after_a_restart = [&] {
    MailCache restarted{root.path(), {.steady = [this] { return now; }}};
    return restarted.read(key, [](const FolderCache& folder) {
      Marks marks;
      for (const auto& [uid, summary] : folder.messages) marks.emplace_back(summary.seen, summary.keywords);
      return marks;
    });
  };

  // The UIDs are out of order and 9 has no row. Neither matters: 1 and 3 become seen, and no row
  // is made for 9.
  cache.mark(key, std::vector<Uid>{3, 1, 9}, FlagChange{.flag = MailFlag::Seen, .value = true});
  cache.mark(key, std::vector<Uid>{3}, KeywordChange{.keyword = "Rouge", .value = true});
  EXPECT_EQ(read_file(cache.folder_cache_path(key)), file) << "the file is not written again for a mark";
  EXPECT_EQ(marks_after_a_restart(), (Marks{{true, {}}, {false, {}}, {true, {"Rouge"}}}));

  // A crash may cut the last line short; a folder reset on the server names other messages.
  const std::string torn = R"({"uidValidity":7,"uids":[2],"flag":"seen","value":t)";
  const std::string other_folder = R"({"uidValidity":6,"uids":[2],"flag":"seen","value":true})"
                                   "\n";
  for (const std::string& ignored : {torn, other_folder + torn}) {
    const std::string whole = read_file(journal);
    write_file(journal, whole + ignored);
    EXPECT_EQ(marks_after_a_restart(), (Marks{{true, {}}, {false, {}}, {true, {"Rouge"}}})) << ignored;
    // Puts the journal back, so that the second trial does not start from the first one's damage.
    write_file(journal, whole);
  }

  // A new count is a change that no journal line holds, so the save writes the whole file, takes
  // the marks into it and deletes the journal.
  set_present(4);
  cache.save_folder_cache(key, Save::Forced);
  EXPECT_FALSE(std::filesystem::exists(journal));
  EXPECT_EQ(marks_after_a_restart(), (Marks{{true, {}}, {false, {}}, {true, {"Rouge"}}}));

  // What the file lacks besides is written with the mark, whole.
  set_present(5);
  // The count of 5 was never saved, and a line for the mark alone would lose it. The mark
  // therefore writes the file at once, without a save call and without waiting for the clock.
  cache.mark(key, std::vector<Uid>{2}, FlagChange{.flag = MailFlag::Seen, .value = true});
  EXPECT_FALSE(std::filesystem::exists(journal));
  EXPECT_EQ(present_on_disk(), 5);
  EXPECT_EQ(marks_after_a_restart(), (Marks{{true, {}}, {true, {}}, {true, {"Rouge"}}}));

  // The mark is there to give the folder a journal again, which must go together with the file.
  cache.mark(key, std::vector<Uid>{2}, FlagChange{.flag = MailFlag::Seen, .value = false});
  cache.forget_folder_cache(key);
  EXPECT_FALSE(std::filesystem::exists(journal));
}

TEST_F(MailCacheTest, KeepsRemovalsBesideTheFileAndReadsThemTheSameOverANewerFile) {
  save_three_rows();
  const std::string file = read_file(cache.folder_cache_path(key));
  // UID 9 has no row but is still counted out, because the count covers messages that are not
  // cached too: 3 - 2 = 1.
  cache.remove(key, std::vector<Uid>{2, 9});
  cache.mark(key, std::vector<Uid>{3}, kSeen);
  EXPECT_EQ(read_file(cache.folder_cache_path(key)), file) << "a removal costs a line, not a new file";
  EXPECT_LT(std::filesystem::file_size(journal()), 200);
  const auto expected = std::pair(Rows{{1, false}, {3, true}}, 1U);
  EXPECT_EQ(after_a_restart(), expected);

  // A crash after the new file took its place, before the journal went: its lines are read again over that file,
  // which holds later changes too.
  const std::string lines = read_file(journal());
  // Undoes what the old lines did, so that a second reading of them would show: they would mark 3
  // as seen again and change the count of 4.
  cache.edit(key, [](FolderCache& folder) {
    folder.present = 4;
    folder.messages.at(3).seen = false;
    return true;
  });
  cache.save_folder_cache(key, Save::Forced);
  EXPECT_FALSE(std::filesystem::exists(journal()));
  const auto newer = std::pair(Rows{{1, false}, {3, false}}, 4U);
  EXPECT_EQ(after_a_restart(), newer);
  write_file(journal(), lines);
  EXPECT_EQ(after_a_restart(), newer);

  // The next lines follow the file's, and count over it.
  cache.mark(key, std::vector<Uid>{1}, kSeen);
  // Message 1 turns to seen while 3 stays unseen: the new line counts and the two old ones still
  // do not.
  EXPECT_EQ(after_a_restart(), std::pair(Rows{{1, true}, {3, false}}, 4U));
}

TEST_F(MailCacheTest, ReadsTheLinesOfAnOlderJournalOverAnOlderFile) {
  // Neither this file has a "journalled" member nor its lines a "line" number, yet the lines must
  // count: 2 becomes seen, 1 goes, and the count falls from 3 to the 2 that the removal line
  // states.
  write_file(cache.folder_cache_path(key),
             Json{{"uidValidity", 7}, {"present", 3}, {"messages", {as_json(row(1)), as_json(row(2))}}}.dump());
  write_file(journal(), R"({"uidValidity":7,"uids":[2],"flag":"seen","value":true})"
                        "\n"
                        R"({"uidValidity":7,"uids":[1],"value":true,"removed":true,"present":2})"
                        "\n");
  EXPECT_EQ(after_a_restart(), std::pair(Rows{{2, true}}, 2U));
  // Once a file of this program holds them, they no longer count over it.
  cache.edit(key, [](FolderCache& folder) {
    // The opposite of what the old line says, so that reading it again after the save would show
    // as seen.
    folder.messages.at(2).seen = false;
    return true;
  });
  const std::string lines = read_file(journal());
  cache.save_folder_cache(key, Save::Forced);
  write_file(journal(), lines);
  EXPECT_EQ(after_a_restart(), std::pair(Rows{{2, false}}, 2U));
}

TEST_F(MailCacheTest, CountsOutOnlyWhatTheCountStillHolds) {
  save_three_rows();
  // 2 was moved by the program; 3 and 9 were gone already, and a refresh had taken 9 off the count with its row.
  cache.remove(key, std::vector<Uid>{2}, std::vector<Uid>{3, 9});
  EXPECT_EQ(after_a_restart(), std::pair(Rows{{1, false}}, 1U));
  cache.remove(key, {}, std::vector<Uid>{1});
  // The same removal again finds no row for 1, so the count stays at 0 instead of going below it.
  cache.remove(key, {}, std::vector<Uid>{1});
  EXPECT_EQ(after_a_restart(), std::pair(Rows{}, 0U));
}

TEST_F(MailCacheTest, TakesNoMovedMessageBackIntoTheCountFromALookThatPredatesTheMove) {
  save_three_rows();
  const FlagSync before_the_move{.uid_validity = 7, .uid_next = 4, .uids = {1, 2, 3}, .flags = {}};
  // Taken together with the look at the server. A removal in between makes this value out of date,
  // and that is how the cache knows that the look is too old to use.
  const std::uint64_t taken = cache.removals(key);
  cache.remove(key, std::vector<Uid>{2});
  // Applied, this look would list three messages and put the count back to 3, with message 2 among
  // them. It is refused whole and reports no change.
  EXPECT_FALSE(cache.reconcile(key, before_the_move, taken));
  EXPECT_EQ(after_a_restart(), std::pair(Rows{{1, false}, {3, false}}, 2U));
  // A look taken after the move finds what changed on the server.
  const FlagSync after_the_move{.uid_validity = 7, .uid_next = 4, .uids = {1}, .flags = {}};
  EXPECT_TRUE(cache.reconcile(key, after_the_move, cache.removals(key)));
  EXPECT_EQ(after_a_restart(), std::pair(Rows{{1, false}}, 1U));
}

TEST_F(MailCacheTest, WritesWhatARefreshFindsAsLinesUnlessTheFolderWasMadeAnew) {
  save_three_rows();
  const std::string file = read_file(cache.folder_cache_path(key));
  MessageFlags read;
  read.seen = true;
  // Against the three saved rows, this says that 2 is gone and 1 has been read, while 3 is as it
  // was.
  FlagSync snapshot{.uid_validity = 7, .uid_next = 4, .uids = {1, 3}, .flags = {{1, read}, {3, {}}}};
  EXPECT_TRUE(cache.reconcile(key, snapshot, cache.removals(key)));
  // The same snapshot a second time finds nothing to change, so a refresh that brings no news
  // reports none.
  EXPECT_FALSE(cache.reconcile(key, snapshot, cache.removals(key)));
  cache.save_folder_cache(key, Save::Forced);
  EXPECT_EQ(read_file(cache.folder_cache_path(key)), file) << "lines hold it all";
  EXPECT_LT(std::filesystem::file_size(journal()), 200);
  EXPECT_EQ(after_a_restart(), std::pair(Rows{{1, true}, {3, false}}, 2U));

  // A new UIDVALIDITY makes the old UIDs meaningless, and lines over the old file cannot express
  // that. The file is written anew and the journal deleted.
  snapshot.uid_validity = 8;
  EXPECT_TRUE(cache.reconcile(key, snapshot, cache.removals(key)));
  cache.save_folder_cache(key, Save::Forced);
  EXPECT_FALSE(std::filesystem::exists(journal()));
  EXPECT_EQ(Json::parse(read_file(cache.folder_cache_path(key)))["uidValidity"], 8);
}

TEST_F(MailCacheTest, AddsNoLineAfterATornOne) {
  save_three_rows();
  cache.mark(key, std::vector<Uid>{1}, kSeen);
  const std::string whole = read_file(journal());
  // A crash may cut the last line short; a folder reset on the server names other messages.
  const std::string torn = R"({"uidValidity":7,"uids":[1],"flag":"seen","value":t)";
  const std::string other_folder = R"({"uidValidity":6,"uids":[2],"flag":"seen","value":true})"
                                   "\n";
  // Four bad ends: a cut line, a whole line of another folder before a cut one, an empty line, and
  // a line that is valid JSON but lacks members. A line added straight after a cut one would join
  // it and be lost with it.
  const std::vector<std::string> ends{torn, other_folder + torn, "\n",
                                      R"({"uids":[2]})"
                                      "\n"};
  // The journal may hold nothing else, as when the first mark after a save was cut short.
  for (const std::string& before : {std::string(), whole}) {
    for (const std::string& end : ends) {
      // Each pass starts from a journal written here, over the folder file that the first save
      // left.
      write_file(journal(), before + end);
      MailCache restarted{root.path(), {.steady = [this] { return now; }}};
      // Loads the folder, journal included, before the changes. The value returned is not used.
      restarted.read(key, [](const FolderCache&) { return 0; });
      restarted.mark(key, std::vector<Uid>{2}, kSeen);
      restarted.remove(key, std::vector<Uid>{3});
      // Message 1 is seen only when the whole first line stood before the bad end. The mark on 2
      // and the removal of 3 must count in both cases, which leaves 3 - 1 = 2 messages.
      EXPECT_EQ(after_a_restart(), std::pair(Rows{{1, !before.empty()}, {2, true}}, 2U)) << before << end;
      EXPECT_LT(std::filesystem::file_size(journal()), before.size() + end.size() + 200) << "cut, not rewritten";
    }
  }
}

TEST_F(MailCacheTest, KeepsTheJournalAndSavesAgainAfterAFileThatCouldNotBeWritten) {
  save_three_rows();
  cache.mark(key, std::vector<Uid>{1}, kSeen);
  cache.remove(key, std::vector<Uid>{3});
  // As a full disk would: the new file cannot be made.
  const auto obstacle = std::filesystem::path(cache.folder_cache_path(key)) += ".tmp";
  std::filesystem::create_directory(obstacle);
  cache.edit(key, [](FolderCache& folder) {
    // A new row has no line in the journal, so only a whole file can hold it. Filing it leaves the
    // count at 2.
    folder.file({row(4)});
    return true;
  });
  cache.save_folder_cache(key, Save::Forced);
  EXPECT_EQ(after_a_restart(), std::pair(Rows{{1, true}, {2, false}}, 2U)) << "the journal is still there";

  std::filesystem::remove(obstacle);
  // Nothing was edited since the failed save, and a save without changes writes nothing. This one
  // writes because the failure left the folder marked as unsaved.
  cache.save_folder_cache(key, Save::Forced);
  EXPECT_FALSE(std::filesystem::exists(journal()));
  EXPECT_EQ(after_a_restart(), std::pair(Rows{{1, true}, {2, false}, {4, false}}, 2U)) << "saved again";
}

TEST(FolderCacheFile, IsReadWholeOrNotAtAll) {
  Json oldest = as_json(row(4));
  // These three members may be missing and then read as their defaults, so the row still equals
  // row(4). The unknown member "later" is passed over.
  for (const auto* member : {"important", "keywords", "messageId"}) oldest.erase(member);
  Json file{{"messages", {oldest, as_json(row(5))}}, {"uidValidity", 7}, {"later", {1}}};
  const FolderCache cache = parse_folder_cache(file.dump());
  EXPECT_EQ(cache.uid_validity, 7);
  EXPECT_THAT(cache.messages, testing::ElementsAre(std::pair(4, row(4)), std::pair(5, row(5))));

  EXPECT_EQ(parse_folder_cache(file.dump() + "x").uid_validity, std::nullopt);
  // Other members are required. Without "cc" in the second row, the first, which is sound, is
  // dropped as well.
  file["messages"][1].erase("cc");
  EXPECT_THAT(parse_folder_cache(file.dump()).messages, testing::IsEmpty());
}

TEST(FolderCacheFile, IsReadTheSameWhateverItsSizeAndLayout) {
  FolderCache cache{.uid_validity = 7, .present = 5, .messages = {}};
  // The date is filled with brackets, quotes, a backslash and the very text that opens the list,
  // so a reader that looks for these without minding strings would go astray.
  for (Uid uid = 1; uid <= 500; ++uid) cache.file({row(uid, R"(]},{"uid":\"messages":[\)")});
  const std::string file = serialize_folder_cache(cache);
  const std::string members = file.substr(1);
  for (const std::string& same :
       {file, Json::parse(file).dump(2), R"({"a":{"messages":[1]},"\"messages":[1],)" + members}) {
    EXPECT_TRUE(parse_folder_cache(same).messages == cache.messages) << same.substr(0, 50);
  }
  // Takes off the closing "]}". The endings tried below leave it open, add a comma before the
  // close, close with the wrong bracket or break off inside a further row; the last text has
  // "messages" twice.
  const std::string unclosed = file.substr(0, file.size() - 2);
  for (const std::string& damaged :
       {unclosed, unclosed + ",]}", unclosed + "}}", unclosed + R"(,{"a)", R"({"messages":[],)" + members}) {
    EXPECT_EQ(parse_folder_cache(damaged).uid_validity, std::nullopt);
  }
}

TEST(FolderCacheRefresh, TellsWhetherTheServerChangedAnything) {
  const auto flags = [](bool seen) {
    MessageFlags marks;
    marks.seen = seen;
    return marks;
  };
  // An older message, 3, is not cached.
  const FlagSync still{
      .uid_validity = 7, .uid_next = 7, .uids = {3, 4, 5}, .flags = {{4, flags(false)}, {5, flags(true)}}};
  const auto with = [&](const std::function<void(FlagSync&)>& change) {
    FlagSync sync = still;
    change(sync);
    return sync;
  };
  const std::vector<std::pair<const char*, FlagSync>> changes{
      {"a flag", with([&](FlagSync& sync) { sync.flags[4] = flags(true); })},
      {"a keyword", with([&](FlagSync& sync) { sync.flags[5].keywords = {"Rouge"}; })},
      {"a message gone", with([](FlagSync& sync) { sync.uids = {3, 5}; })},
      {"a message come", with([](FlagSync& sync) { sync.uids = {3, 4, 5, 7}, sync.uid_next = 8; })},
      {"a message come as an uncached one went",
       with([](FlagSync& sync) { sync.uids = {4, 5, 7}, sync.uid_next = 8; })},
      {"the same without UIDNEXT", with([](FlagSync& sync) { sync.uids = {4, 5, 7}, sync.uid_next.reset(); })},
      {"a message come and gone", with([](FlagSync& sync) { sync.uid_next = 8; })},
      {"a new UIDVALIDITY", with([](FlagSync& sync) { sync.uid_validity = 8; })},
      {"the unseen of a large folder", with([](FlagSync& sync) { sync.flags = {}, sync.unseen = UidList{5}; })},
  };
  FolderCache cache{.uid_validity = 7, .present = 3, .messages = {}};
  cache.file({row(4), row(5)});
  // The first look marks 5 as seen, which is a change. The second finds the cache already equal to
  // it.
  EXPECT_TRUE(cache.reconcile(still).any());
  EXPECT_FALSE(cache.reconcile(still).any());
  // Instead of flags, a snapshot may list the unseen. Here that is 4, which leaves 5 seen, exactly
  // as cached. The list above with 5 in it says the opposite.
  EXPECT_FALSE(cache.reconcile(with([](FlagSync& sync) { sync.flags = {}, sync.unseen = UidList{4}; })).any());
  for (const auto& [change, sync] : changes) {
    // Each change is tried on a copy, so none of them builds on the one before.
    FolderCache changed = cache;
    EXPECT_TRUE(changed.reconcile(sync).any()) << change;
  }

  // The file keeps no UIDNEXT: after a start, the highest row stands for it.
  FolderCache loaded = cache;
  loaded.uid_next.reset();
  EXPECT_FALSE(FolderCache(loaded).reconcile(still).any());
  // Index 4 is the case where 7 came as the uncached 3 went, so keep its place in the list. With 5
  // as the highest row, 7 still counts as new.
  EXPECT_TRUE(loaded.reconcile(changes[4].second).any());

  // Even below the highest UID that there can be, above which none is counted.
  constexpr Uid kHighest = 4294967295;
  FolderCache at_the_top{.uid_validity = 7, .present = 2, .messages = {}};
  at_the_top.file({row(kHighest - 1)});
  const FlagSync still_at_the_top{.uid_validity = 7, .uid_next = std::nullopt, .uids = {3, kHighest - 1}, .flags = {}};
  EXPECT_FALSE(FolderCache(at_the_top).reconcile(still_at_the_top).any());
  FlagSync came_as_one_went = still_at_the_top;
  came_as_one_went.uids = {kHighest - 1, kHighest};
  // Message 3 went and the highest UID came, so the count stays at 2 and the arrival shows by its
  // UID alone. The next look must not report it again, although it has no row.
  EXPECT_TRUE(at_the_top.reconcile(came_as_one_went).arrived);
  EXPECT_FALSE(at_the_top.reconcile(came_as_one_went).any());
}

TEST(FolderCacheRefresh, WritesWhatChangedAsLinesOfChangeEachGatheringItsMessages) {
  const auto marks = [](bool seen, bool flagged, std::vector<std::string> keywords) {
    MessageFlags flags;
    flags.seen = seen;
    flags.flagged = flagged;
    flags.keywords = std::move(keywords);
    return flags;
  };
  FolderCache cache{.uid_validity = 7, .present = 4, .messages = {}};
  cache.file({row(1), row(2), row(3), row(4)});
  // Message 1 ends up with Bleu and Rouge, in the opposite order to the snapshot, and message 2
  // with Bleu alone.
  cache.apply(std::vector<Uid>{1, 2}, KeywordChange{.keyword = "Bleu", .value = true});
  cache.apply(std::vector<Uid>{1}, KeywordChange{.keyword = "Rouge", .value = true});
  // The order of keywords changes nothing; 4 went; 1 and 3 were read, 2 lost a label and 3 gained one.
  const FlagSync snapshot{
      .uid_validity = 7,
      .uid_next = 9,
      .uids = {1, 2, 3, 8},
      .flags = {
          {1, marks(true, false, {"Rouge", "Bleu"})}, {2, marks(false, false, {})}, {3, marks(true, false, {"Bleu"})}}};
  const auto changes = flag_sync_changes(cache, snapshot);
  std::vector<std::string> lines;
  for (const JournalEntry& entry : changes.entries) {
    lines.push_back(journal_line(7, 1, entry.uids, entry.change));
    // Drops the line break that ends each line, to keep the expected texts readable.
    lines.back().pop_back();
  }
  // The removal comes first and states the final count: 4 went and 8 came, so it stays 4. Messages
  // 1 and 3 share a line because their change is the same; the two lines for Bleu differ in their
  // value.
  EXPECT_THAT(lines,
              testing::ElementsAre(R"({"uidValidity":7,"line":1,"uids":[4],"value":true,"removed":true,"present":4})",
                                   R"({"uidValidity":7,"line":1,"uids":[1,3],"flag":"seen","value":true})",
                                   R"({"uidValidity":7,"line":1,"uids":[2],"keyword":"Bleu","value":false})",
                                   R"({"uidValidity":7,"line":1,"uids":[3],"keyword":"Bleu","value":true})"));
  EXPECT_TRUE(changes.arrived);
  EXPECT_FALSE(changes.reset);

  FolderCache replayed = cache;
  FolderCache reconciled = cache;
  reconciled.reconcile(snapshot);
  // Reading the lines back must give the same rows as applying the snapshot directly, or a restart
  // would show something else than the running program did.
  for (const JournalEntry& entry : changes.entries) replayed.apply(entry.uids, entry.change);
  EXPECT_TRUE(replayed.messages == reconciled.messages);
  EXPECT_EQ(replayed.present, 4);
}

TEST(FolderView, ListsRowsByDateTextThenByUid) {
  FolderCache cache{.uid_validity = 7, .present = 5, .messages = {}};
  // Dates are compared as text: 09:00+02:00 is an earlier moment than 08:30Z, yet 3 comes first
  // because "09" sorts after "08". Equal dates put the lower UID first, and the empty date comes
  // last.
  cache.file(
      {row(1), row(4, "2024-01-05T08:30:00Z"), row(2, "2024-01-05T08:30:00Z"), row(3, "2024-01-05T09:00:00+02:00")});
  Json view = Json::parse(cached_folder_view(cache).json);
  // Replaces each row by its UID. The inner Json makes a copy before the object that holds the
  // number is overwritten.
  for (Json& message : view["messages"]) message = Json(message["uid"]);
  EXPECT_EQ(view, Json::parse(R"({"uidValidity":7,"total":5,"messages":[3,2,4,1],"known":4,"complete":false})"));
}

TEST(FolderView, ListsRowsByDateWhetherOrNotTheirUidsFollowTheDates) {
  // The dates rise with the UIDs, then fall at the last row, then put the highest UID at the
  // oldest date. The last case has two equal dates, where 2 comes before 3, and an empty one.
  const std::vector<std::pair<std::vector<MessageSummary>, std::vector<Uid>>> cases{
      {{row(1, "2024-01-01"), row(2, "2024-01-02"), row(3, "2024-01-03"), row(4, "2024-01-04")}, {4, 3, 2, 1}},
      {{row(1, "2024-01-01"), row(2, "2024-01-02"), row(3, "2024-01-04"), row(4, "2024-01-03")}, {3, 4, 2, 1}},
      {{row(1, "2024-01-02"), row(2, "2024-01-03"), row(3, "2024-01-04"), row(4, "2024-01-01")}, {3, 2, 1, 4}},
      {{row(1, "2024-01-01"), row(2, "2024-01-02"), row(3, "2024-01-02"), row(4, "")}, {2, 3, 1, 4}},
  };
  for (const auto& [rows, uids] : cases) {
    FolderCache cache{.uid_validity = 7, .present = 4, .messages = {}};
    cache.file(rows);
    const Json view = Json::parse(cached_folder_view(cache).json);
    std::vector<Uid> listed;
    for (const Json& message : view["messages"]) listed.push_back(message["uid"].get<Uid>());
    EXPECT_EQ(listed, uids);
  }
}

TEST(FolderView, AnswersTheRowsOfTheFileByteForByte) {
  const std::string first =
      R"({"uid":3,"subject":"Été \"à\" l\u0007\tœuvre","fromName":"Zoé","fromAddress":"z@a.fr",)"
      R"("to":["b@a.fr","C <c@a.fr>"],"cc":[],"date":"2024-01-05T08:30:00+00:00","seen":true,"flagged":false,)"
      R"("answered":false,"size":1200,"hasAttachments":true,"important":false,"keywords":["$label1"],)"
      R"("messageId":"<m3@a.fr>"})";
  const std::string second =
      R"({"uid":9,"subject":"","fromName":"","fromAddress":"","to":[],"cc":["\\d@a.fr"],)"
      R"("date":"2024-01-06T08:30:00+00:00","seen":false,"flagged":true,"answered":true,"size":0,)"
      R"("hasAttachments":false,"important":true,"keywords":[],"messageId":null})";
  const FolderCache cache =
      parse_folder_cache(R"({"uidValidity":7,"present":3,"messages":[)" + first + "," + second + "]}");
  // The later date puts the second row first. Accents, escapes and the null must come out as they
  // were read.
  EXPECT_EQ(cached_folder_view(cache).json,
            R"({"uidValidity":7,"total":3,"messages":[)" + second + "," + first + R"(],"known":2,"complete":false})");
}

}  // namespace
}  // namespace velmor::test
