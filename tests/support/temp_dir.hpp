#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmor::test {

/// A new folder, removed with all it holds.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

/// Throws when the file cannot be read.
std::string read_file(const std::filesystem::path& file);
/// Creates the missing folders.
void write_file(const std::filesystem::path& file, std::string_view content);

}  // namespace velmor::test
