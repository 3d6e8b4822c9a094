/*
 * Formats an entry once, writes it to the error stream, then appends it to the file under the
 * lock. A folder that cannot be made or a failed rename ends the append quietly, so that the entry
 * is then on the error stream alone.
 */
#include "engine/journal.hpp"

#include <array>
#include <cstdio>
#include <fstream>

#include <fmt/core.h>

#include "base/text.hpp"
#include "base/time.hpp"

namespace velmor {
namespace {

constexpr std::size_t kFieldLimit = 800;
constexpr std::uintmax_t kRotationSize = 1'048'576;
// Indexed by the value of Level: the two must keep the same order.
constexpr std::array kLevelNames{"info", "warn", "error"};

}  // namespace

void Journal::write_journal_line(Level level, std::string_view scope, std::string_view message) {
  const auto line = fmt::format("{} {} [{}] {}\n", now_rfc3339(), kLevelNames.at(static_cast<std::size_t>(level)),
                                sanitize_server_text(scope, kFieldLimit), sanitize_server_text(message, kFieldLimit));
  (void)std::fputs(line.c_str(), stderr);
  append(line);
}

void Journal::append(std::string_view line) {
  const std::scoped_lock guard(file_lock_);
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  if (error) return;
  // A file that does not exist yet gives an error here, which skips the rotation and lets the
  // append create it.
  if (const auto size = std::filesystem::file_size(file_, error); !error && size > kRotationSize) {
    std::filesystem::rename(file_, std::filesystem::path(file_) += ".1", error);
    if (error) return;
  }
  std::ofstream(file_, std::ios::app | std::ios::binary) << line;
}

}  // namespace velmor
