#include <fstream>
#include <map>

#include "reliability/saves.hpp"
#include "support/matchers.hpp"
#include "support/rule_samples.hpp"

namespace velmor::test {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kDiskSize = 4 << 20;
constexpr const char* kAttachedFile =
    "Subject: 0\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=a.pdf\r\n\r\n%PDF\r\n";

/// Runs its arguments with a small disk, which only they see, mounted on the folder.
std::vector<std::string> with_small_disk(const fs::path& folder) {
  const auto script = fmt::format(R"(mount -t tmpfs -o size={} disk "$0" && exec "$@")", kDiskSize);
  return {"unshare", "--map-root-user", "--mount", "sh", "-c", script, folder};
}

class FullDisk : public SavesFixture {
 protected:
  void SetUp() override {
    if (!program.call("engine_status")) GTEST_SKIP() << "This system lets no user mount a disk in a namespace.";
    fill_profile(program);
  }

  /// The program's disk, as this process reaches it.
  [[nodiscard]] fs::path disk() const { return fmt::format("/proc/{}/root{}", program.id(), profile.path().string()); }

  void fill_disk() const { std::ofstream(disk() / "filler") << std::string(kDiskSize, '.'); }
  void free_disk() const { fs::remove(disk() / "filler"); }

  /// A hash of each file of the data and of the downloads. A journal of the mail cache may take a whole line into
  /// the room left in its last block, so that only what it held before counts for it.
  [[nodiscard]] std::map<std::string, std::size_t> files(const std::map<std::string, std::size_t>& before = {}) const {
    std::map<std::string, std::size_t> hashes;
    for (const char* folder : {"data", "downloads"}) {
      for (const auto& file : fs::recursive_directory_iterator(disk() / folder)) {
        if (!file.is_regular_file()) continue;
        std::string content = read_file(file);
        if (file.path().extension() == ".marks" && before.contains(file.path().string())) {
          EXPECT_TRUE(content.ends_with('\n')) << file.path();
          content.resize(journal_sizes_.contains(file.path()) ? journal_sizes_.at(file.path()) : content.size());
        } else if (file.path().extension() == ".marks") {
          journal_sizes_[file.path()] = content.size();
        }
        hashes[file.path()] = std::hash<std::string>{}(content);
      }
    }
    return hashes;
  }

  mutable std::map<std::string, std::size_t> journal_sizes_;

  Driver program{profile.path(), with_small_disk(profile.path())};
};

TEST_F(FullDisk, EachWriterSaysSoKeepsItsOldFileAndWorksOnceThereIsRoom) {
  other.append("INBOX", {kAttachedFile});
  const Json attachment{
      {"accountId", account_id}, {"folder", "INBOX"}, {"uid", other.search("INBOX").back()}, {"index", 0}};
  const Json all_rules{{"ruleIds", nullptr}, {"excludePersonal", false}};
  const Json draft{{"id", "d"}, {"accountId", account_id}, {"mode", "new"}, {"body", "1"}};
  const std::vector<std::tuple<std::string, Json, std::string>> other_writers{
      {"account_add", {{"account", as_json(account)}, {"password", Servers::kPassword}}, "storage"},
      {"account_set_read_only", {{"accountId", account_id}, {"readOnly", true}}, "storage"},
      {"account_remove", {{"accountId", account_id}}, "storage"},
      {"draft_save", {{"draft", draft}, {"kind", "auto"}}, "draft_storage"},
      {"draft_save", {{"draft", draft}, {"kind", "manual"}}, "draft_storage"},
      {"rules_run", {{"accountId", account_id}}, "rules_storage"},
      {"rules_history_clear", Json::object(), "rules_storage"},
      {"rules_export_save", all_rules, "rules_export_failed"},
      {"mail_open_attachment", attachment, "storage"},
  };
  program.ok("rules_export_save", all_rules);
  const auto before = files();

  fill_disk();
  for (const Save& save : saves) {
    const Reply reply = save.write(program, 1);
    EXPECT_EQ(reply ? "" : reply.error().code.value, save.full_disk_error) << save.name;
  }
  for (const auto& [command, arguments, error] : other_writers) {
    EXPECT_THAT(program.call(command, arguments), FailsWith(error)) << command;
  }
  EXPECT_THAT(files(before), testing::ContainerEq(before));
  EXPECT_EQ(column(program.ok("accounts_list"), "displayName"), Json{"0"});

  free_disk();
  for (const Save& save : saves) {
    EXPECT_THAT(save.write(program, 2), Succeeds()) << save.name;
    EXPECT_EQ(save.read(program), 2) << save.name;
  }
}

}  // namespace
}  // namespace velmor::test
