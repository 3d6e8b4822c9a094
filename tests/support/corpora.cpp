/*
 * Reads test inputs from the folder that SetUp takes from the environment, and hands them out as
 * strings or paths. The readers rely on SetUp having run.
 */
#include "support/corpora.hpp"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "base/text.hpp"
#include "support/temp_dir.hpp"

namespace velmor::test {
namespace {

std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // An empty folder counts as a failure, or a test that loops over its files would pass without
  // checking anything.
  EXPECT_FALSE(files.empty()) << folder;
  return files;
}

}  // namespace

void Corpora::SetUp() {
  const char* const folder = std::getenv("VELMOR_CORPORA");
  if (folder == nullptr || *folder == '\0') GTEST_SKIP() << "VELMOR_CORPORA is not set";
  folder_ = folder;
}

std::vector<std::string> Corpora::html_trees() const {
  std::vector<std::string> inputs;
  for (const auto& file : files_in(folder_ / "html-trees")) {
    const auto content = read_file(file);
    for (const auto entry : split(content, "#data\n")) {
      // From "#data\n<b>x\n#errors\n..." the split leaves "<b>x\n#errors\n...", of which "<b>x" is
      // kept. Text before the first #data has no #errors line and is dropped.
      if (entry.contains("\n#errors")) inputs.emplace_back(entry.substr(0, entry.find("\n#errors")));
    }
  }
  return inputs;
}

std::vector<std::string> Corpora::hostile_html() const {
  std::vector<std::string> payloads;
  for (const auto& entry : nlohmann::json::parse(read_file(folder_ / "hostile-html.json"))) {
    payloads.push_back(entry.at("payload"));
  }
  return payloads;
}

std::vector<std::filesystem::path> Corpora::messages() const { return files_in(folder_ / "mime"); }

std::filesystem::path Corpora::imap_lists() const { return folder_ / "imap-lists"; }

}  // namespace velmor::test
