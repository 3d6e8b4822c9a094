/*
 * Makes the program's data, state and cache folders under the XDG base folders, and returns their
 * paths, or a message that names the folder that failed.
 */
#include <system_error>

#include <fmt/format.h>
#include <glib.h>

#include "platform/native.hpp"

namespace velmor::platform {
namespace {

namespace fs = std::filesystem;

Result<fs::path, std::string> private_folder(const fs::path& xdg_base, std::string_view identifier) {
  fs::path folder = xdg_base / identifier;
  std::error_code error;
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    // Read at once, before another call can change errno.
    error.assign(errno, std::generic_category());
  } else {
    // The mode given above applies only to folders made there. One that already stood at 0755
    // counts as a success, and is brought to 0700 here.
    fs::permissions(folder, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, error);
  }
  if (error) return fail(fmt::format("{} : {}", folder.string(), error.message()));
  return folder;
}

}  // namespace

Result<UserFolders, std::string> prepare_user_folders(std::string_view identifier) {
  VELMOR_TRY(const auto data, private_folder(g_get_user_data_dir(), identifier));
  VELMOR_TRY(const auto state, private_folder(g_get_user_state_dir(), identifier));
  VELMOR_TRY(const auto cache, private_folder(g_get_user_cache_dir(), identifier));
  return UserFolders{.data = data, .logs = state / "logs", .cache = cache};
}

}  // namespace velmor::platform
