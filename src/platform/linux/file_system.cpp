#include "platform/file_system.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmor::platform {
namespace {

std::unexpected<std::error_code> last_error() { return fail(std::error_code(errno, std::generic_category())); }

class OpenFile {
 public:
  OpenFile(const std::filesystem::path& path, int flags) : number_(open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (is_open()) close(number_);
  }

  [[nodiscard]] bool is_open() const { return number_ >= 0; }
  [[nodiscard]] int number() const { return number_; }

 private:
  const int number_;
};

Result<void, std::error_code> write_all(const OpenFile& file, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = TEMP_FAILURE_RETRY(write(file.number(), content.data(), content.size()));
    if (written < 0) return last_error();
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

Result<void, std::error_code> write_and_flush(const OpenFile& file, std::string_view content) {
  VELMOR_CHECK(write_all(file, content));
  if (fsync(file.number()) != 0) return last_error();
  return {};
}

}  // namespace

Result<void, std::error_code> write_flushed(const std::filesystem::path& file, std::string_view content,
                                            Existing existing) {
  const OpenFile opened(file, O_WRONLY | O_CREAT | (existing == Existing::Refuse ? O_EXCL : O_TRUNC));
  if (!opened.is_open()) return last_error();
  const auto written = write_and_flush(opened, content);
  if (!written) unlink(file.c_str());
  return written;
}

Result<void, std::error_code> rename_flushed(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (rename(from.c_str(), to.c_str()) != 0) return last_error();
  // Some file systems cannot flush a folder; the rename is done all the same.
  const OpenFile folder(to.has_parent_path() ? to.parent_path() : ".", O_RDONLY | O_DIRECTORY);
  if (folder.is_open()) fsync(folder.number());
  return {};
}

Result<void, std::error_code> append_whole(const std::filesystem::path& file, std::string_view content) {
  const bool created = access(file.c_str(), F_OK) != 0;
  const OpenFile opened(file, created ? O_WRONLY | O_APPEND | O_CREAT | O_EXCL : O_WRONLY | O_APPEND);
  struct stat status{};
  if (!opened.is_open() || fstat(opened.number(), &status) != 0) return last_error();
  auto written = write_all(opened, content);
  if (written) return written;
  // A file that this call made goes with its content: a full disk leaves no empty file behind. One that cannot be cut
  // back keeps its torn end, which its reader must then stop at.
  if (created) {
    unlink(file.c_str());
  } else if (ftruncate(opened.number(), status.st_size) != 0) {
    return last_error();
  }
  return written;
}

Result<std::string, std::error_code> read_file(const std::filesystem::path& file) {
  const OpenFile opened(file, O_RDONLY);
  struct stat status{};
  if (!opened.is_open() || fstat(opened.number(), &status) != 0) return last_error();

  // One byte more than announced, so that the read that finds the end needs no more room.
  std::string content(static_cast<std::size_t>(status.st_size) + 1, '\0');
  std::size_t size = 0;
  while (true) {
    if (size == content.size()) content.resize(size * 2);
    const ssize_t count = TEMP_FAILURE_RETRY(read(opened.number(), &content[size], content.size() - size));
    if (count < 0) return last_error();
    if (count == 0) break;
    size += static_cast<std::size_t>(count);
  }
  content.resize(size);
  return content;
}

}  // namespace velmor::platform
