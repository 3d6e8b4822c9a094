#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

/// Reading and writing the program's own files. Every failure is `storage`; an area with an error of its own
/// translates it. Nothing here locks: two writes of one file must not overlap.
namespace velmor {

/// Replaces the file so that a crash or a full disk leaves the old content or the new: missing folders are created,
/// and the content is written to a sibling ending in ".tmp", flushed, and renamed into place. Any bytes will do.
Result<> write_json_atomically(const std::filesystem::path& file, std::string_view content);

/// The same in a folder of the user's, where a sibling ending in ".tmp" may be a file of theirs: the temporary file
/// has a name of its own, created exclusively.
Result<> write_user_file_atomically(const std::filesystem::path& file, std::string_view content);

/// Adds the content at the end of the file, whole or not at all, without flushing it: for what a crash may lose.
Result<> append_whole(const std::filesystem::path& file, std::string_view content);

/// None when the file does not exist.
Result<std::optional<std::string>> read_optional_file(const std::filesystem::path& file);

}  // namespace velmor
