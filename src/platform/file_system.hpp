#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "base/result.hpp"

/// What the standard library cannot do with files: flush them to the disk, create them exclusively, and tell why an
/// operation failed. Each desktop defines these functions.
namespace velmor::platform {

enum class Existing {
  Truncate,
  /// Fail with `std::errc::file_exists`, also on a symbolic link.
  Refuse,
};

/// Writes the whole file and flushes it to the disk. A file that could not be completed is removed.
Result<void, std::error_code> write_flushed(const std::filesystem::path& file, std::string_view content,
                                            Existing existing);

/// Renames over any existing target, and makes the new name durable.
Result<void, std::error_code> rename_flushed(const std::filesystem::path& from, const std::filesystem::path& to);

/// Adds the content at the end of the file, which it creates when missing, without flushing it: a crash may lose it.
/// A write that could not be completed is taken back, so that the file ends as before or with the whole content.
Result<void, std::error_code> append_whole(const std::filesystem::path& file, std::string_view content);

Result<std::string, std::error_code> read_file(const std::filesystem::path& file);

}  // namespace velmor::platform
