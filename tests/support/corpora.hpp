#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmor::test {

/// Tests on outside data, which lies in the folder that VELMOR_CORPORA names. They are reported as skipped without it.
class Corpora : public testing::Test {
 protected:
  void SetUp() override;

  /// The inputs of the HTML standard's tree construction tests.
  [[nodiscard]] std::vector<std::string> html_trees() const;
  /// Known attacks on HTML sanitisers.
  [[nodiscard]] std::vector<std::string> hostile_html() const;
  /// Files of real and malformed messages.
  [[nodiscard]] std::vector<std::filesystem::path> messages() const;
  /// What IMAP servers answered to NAMESPACE and LIST, one file for each server and user.
  [[nodiscard]] std::filesystem::path imap_lists() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace velmor::test
