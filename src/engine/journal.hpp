#pragma once

#include <filesystem>
#include <mutex>
#include <string_view>
#include <utility>

namespace velmor {

enum class Level { Info, Warn, Error };

/// The program's log: one line an entry, to the error stream and to a file that is set aside once past 1 MiB.
/// Callable from any thread; it never fails, and takes no lock but its own.
class Journal {
 public:
  explicit Journal(const std::filesystem::path& log_folder) : file_(log_folder / "velmor.log") {}

  /// Control characters are dropped, and each field is cut to 800 characters.
  void write_journal_line(Level level, std::string_view scope, std::string_view message);

 private:
  void append(std::string_view line);

  const std::filesystem::path file_;
  std::mutex file_lock_;
};

}  // namespace velmor
