/*
 * Checks how an attachment is written to the downloads folder under a name of its own and then
 * handed to the desktop. The fixture points a recording desktop at a temporary folder, and open()
 * passes on a message made of one named part. The tests then compare the names returned, the bytes
 * on disk and the ordered list of requests the desktop received.
 */
#include "engine/message/open_attachment.hpp"

#include "drive/headless_desktop.hpp"
#include "support/matchers.hpp"
#include "support/mime_text.hpp"
#include "support/repeat.hpp"
#include "support/temp_dir.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;

class RecordingDesktop : public HeadlessDesktop {
 public:
  RecordingDesktop() : HeadlessDesktop({}, {}) {}

  [[nodiscard]] std::optional<std::filesystem::path> downloads_folder() const override { return downloads; }
  // The request is logged before can_open decides the answer, so a refused opening still shows in
  // requests.
  bool open_file(const std::filesystem::path& file) override { return record("open ", file) && can_open; }
  bool reveal_file(const std::filesystem::path& file) override { return record("show ", file); }

  std::optional<std::filesystem::path> downloads;
  bool can_open = true;
  std::vector<std::string> requests;

 private:
  bool record(const std::string& action, const std::filesystem::path& file) {
    requests.push_back(action + file.filename().string());
    return true;
  }
};

class OpenAttachment : public testing::Test {
 protected:
  OpenAttachment() { desktop_.downloads = downloads_.path(); }

  Result<OpenedAttachment> open(const std::string& name, std::string_view content = "x") {
    return open_attachment(desktop_, mime_part("application/x; name=\"" + name + '"', content), 0);
  }

  TempDir downloads_;
  RecordingDesktop desktop_;
};

// Names are bounded in bytes, not characters: 83 times 語 at three bytes each and ".pdf" make 253,
// and one more would pass 255. The number " (2)" takes four bytes, which leaves room for 82.
TEST_F(OpenAttachment, StaysInDownloadsAndOverwritesNothing) {
  for (const auto& [name, first, second] : std::initializer_list<std::array<std::string, 3>>{
           {"../../x.exe", "_.._x.exe", "_.._x (2).exe"},
           {"archive.tar.GZ", "archive.tar.GZ", "archive.tar (2).gz"},
           {"notes", "notes", "notes (2)"},
           {repeat("é", 120), repeat("é", 120), repeat("é", 120) + " (2)"},
           {repeat("語", 120) + ".pdf", repeat("語", 83) + ".pdf", repeat("語", 82) + " (2).pdf"},
           {"a." + repeat("語", 118), "a." + repeat("語", 66), "a (2)." + repeat("語", 66)},
       }) {
    EXPECT_EQ(open(name, "1").value().file_name, first);
    EXPECT_EQ(open(name, "2").value().file_name, second);
    EXPECT_EQ(read_file(downloads_ / first) + read_file(downloads_ / second), "12");
  }
  // The link's target does not exist, so a check that follows links would find the name free. It
  // must count as taken.
  std::filesystem::create_symlink(downloads_ / "target", downloads_ / "link");
  EXPECT_EQ(open("link").value().file_name, "link (2)");
}

TEST_F(OpenAttachment, OpensEverydayDocumentsAndOnlyShowsTheRest) {
  EXPECT_TRUE(open("photo.JPG").value().opened);
  EXPECT_FALSE(open("facture.pdf.EXE").value().opened);
  EXPECT_FALSE(open("pdf").value().opened);
  // A refused opening falls back to showing the file, hence two requests for a.pdf.
  desktop_.can_open = false;
  EXPECT_FALSE(open("a.pdf").value().opened);
  EXPECT_THAT(desktop_.requests,
              ElementsAre("open photo.JPG", "show facture.pdf.EXE", "show pdf", "open a.pdf", "show a.pdf"));
}

TEST_F(OpenAttachment, FailsWithoutADownloadsFolder) {
  desktop_.downloads = downloads_ / "missing";
  EXPECT_THAT(open("a.pdf"), FailsWith("storage"));
  desktop_.downloads.reset();
  EXPECT_THAT(open("a.pdf"), FailsWith("storage"));
  EXPECT_THAT(desktop_.requests, testing::IsEmpty());
}

}  // namespace
}  // namespace velmor::test
