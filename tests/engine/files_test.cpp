/*
 * Checks the engine's small file helpers against real temporary folders: names made fit for disk,
 * whole-file replacement, the rotating journal and the saved window colours. Failures are provoked
 * with real obstacles, such as a folder in the place of a file, instead of mocks.
 */
#include "engine/files.hpp"

#include "engine/file_names.hpp"
#include "engine/journal.hpp"
#include "engine/window_chrome.hpp"
#include "support/matchers.hpp"
#include "support/temp_dir.hpp"

namespace velmor::test {
namespace {

using testing::EndsWith;

TEST(FileNames, AreSafeAndKeepTheirExtension) {
  const std::string many(200, 'a');
  // The limit is 120 characters, not bytes: "é", 115 letters and ".pdf" make 120. An ending of 17
  // letters is too long to count as an extension and is cut off with the rest. Windows device
  // names get an underscore even before " .log" or with a superscript digit, but com10 is not one
  // of them.
  const std::map<std::string, std::string> cases{
      {" ... ", "piece-jointe"},
      {"\t", "_"},
      {"../a:b?.txt", "_a_b_.txt"},
      {" ..x", "x"},
      {"é" + many + ".pdf", "é" + many.substr(0, 115) + ".pdf"},
      {many + "." + std::string(17, 'b'), many.substr(0, 120)},
      {"con.txt", "_con.txt"},
      {"COM1 .log", "_COM1 .log"},
      {"lpt³", "_lpt³"},
      {"com10.txt", "com10.txt"},
      {"report. . .", "report"},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(disk_safe_attachment_name(name), safe) << name;
}

// The result is pinned because a different one would leave caches already on disk under names that
// are no longer looked up.
TEST(FileNames, OfCachesNeverChange) { EXPECT_EQ(cache_file_name("abc", "json"), "ef09e0f4895a251d.json"); }

TEST(Files, AreReplacedWholeOrNotAtAll) {
  const TempDir folder;
  const auto file = folder / "a/b/data.json";
  EXPECT_THAT(read_optional_file(file), SucceedsWith(std::nullopt));
  ASSERT_THAT(write_json_atomically(file, "old"), Succeeds());

  // create_symlink throws if the name is taken, so this also shows that the successful write left
  // no temporary file.
  std::filesystem::create_symlink("/dev/full", folder / "a/b/data.json.tmp");
  EXPECT_THAT(write_json_atomically(file, "new"), FailsWith("storage"));
  EXPECT_THAT(read_optional_file(file), SucceedsWith("old"));
  EXPECT_THAT(read_optional_file(folder / "a"), FailsWith("storage"));
  EXPECT_THAT(write_json_atomically(folder / "a", "over a folder"), FailsWith("storage"));
  EXPECT_FALSE(std::filesystem::exists(folder / "a.tmp"));
}

TEST(Journal, IsSetAsideOncePastOneMebibyte) {
  const TempDir folder;
  Journal journal(folder.path());
  write_file(folder / "velmor.log", std::string(1'048'576, 'x'));
  write_file(folder / "velmor.log.1", "older");
  // The log is exactly at the limit, so this line still joins it. Only then is the file past the
  // limit and set aside over "older", before the second line lands in a new log, cut to 800
  // characters.
  journal.write_journal_line(Level::Info, "startup", "first");
  journal.write_journal_line(Level::Error, "rules", std::string(801, 'm'));
  EXPECT_TRUE(read_file(folder / "velmor.log.1").ends_with(" info [startup] first\n"));
  EXPECT_THAT(read_file(folder / "velmor.log"), EndsWith(" error [rules] " + std::string(800, 'm') + "\n"));
}

TEST(WindowChrome, FallsBackOnBothDefaultsWhenOneColourIsDamaged) {
  const TempDir folder;
  write_file(folder / "window-chrome.json", R"(["#0102Ff","#000000"])");
  EXPECT_EQ(parse_hex_colour(load_window_chrome(folder.path()).caption), (platform::Colour{1, 2, 255}));
  write_file(folder / "window-chrome.json", R"({"caption":"#010203","text":"red"})");
  // The caption alone would be valid, but it is not kept beside a default text colour.
  EXPECT_EQ(load_window_chrome(folder.path()), Chrome{});
}

}  // namespace
}  // namespace velmor::test
