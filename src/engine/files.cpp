/*
 * Replaces, extends and reads whole files, turning platform failures into the storage error. Both
 * replacing functions write a temporary sibling and rename it over the target, so the target
 * itself is never opened for writing. Appending goes straight to the file.
 */
#include "engine/files.hpp"

#include "base/uuid.hpp"
#include "engine/errors.hpp"
#include "platform/file_system.hpp"

namespace velmor {

Result<> write_json_atomically(const std::filesystem::path& file, std::string_view content) {
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  const auto temporary = std::filesystem::path(file) += ".tmp";
  // The order matters: the rename comes only after the content is flushed, or the final name could
  // point to incomplete content after a crash. A folder that cannot be created skips both steps.
  const bool written = !error && platform::write_flushed(temporary, content, platform::Existing::Truncate) &&
                       platform::rename_flushed(temporary, file);
  if (written) return {};
  // The error code keeps a failed cleanup from throwing; the caller gets the storage error either
  // way.
  std::filesystem::remove(temporary, error);
  return fail(storage_error());
}

Result<> write_user_file_atomically(const std::filesystem::path& file, std::string_view content) {
  const auto temporary = std::filesystem::path(file) += "." + random_uuid() + ".tmp";
  if (!platform::write_flushed(temporary, content, platform::Existing::Refuse)) return fail(storage_error());
  if (platform::rename_flushed(temporary, file)) return {};
  std::error_code error;
  std::filesystem::remove(temporary, error);
  return fail(storage_error());
}

Result<> append_whole(const std::filesystem::path& file, std::string_view content) {
  if (platform::append_whole(file, content)) return {};
  return fail(storage_error());
}

Result<std::optional<std::string>> read_optional_file(const std::filesystem::path& file) {
  auto content = platform::read_file(file);
  if (content) return *std::move(content);
  // Absence is a successful empty result, so callers can tell a file not yet written from one that
  // cannot be read.
  if (content.error() == std::errc::no_such_file_or_directory) return std::nullopt;
  return fail(storage_error());
}

}  // namespace velmor
