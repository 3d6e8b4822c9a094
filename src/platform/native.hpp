#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "platform/secret_store.hpp"
#include "platform/window_host.hpp"

/// The services of the desktop that the program is built for. Each desktop defines these functions.
namespace velmor::platform {

struct UserFolders {
  std::filesystem::path data;
  std::filesystem::path logs;
  std::filesystem::path cache;
};

/// Creates the folders that are missing, and makes them all private to the user.
Result<UserFolders, std::string> prepare_user_folders(std::string_view identifier);

/// Reaches the store only when asked for a password.
std::unique_ptr<SecretStore> make_secret_store(std::string_view service);

/// At most one in a process. The pages' local storage is kept in the data folder.
std::unique_ptr<WindowHost> make_window_host(const UserFolders& folders);

}  // namespace velmor::platform
