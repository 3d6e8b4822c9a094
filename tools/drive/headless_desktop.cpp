/*
 * Serves as a desktop without a user: a save dialog is answered at once with its proposed file
 * name inside a fixed downloads folder, which is created when asked for.
 */
#include "drive/headless_desktop.hpp"

namespace velmor {

std::optional<std::filesystem::path> HeadlessDesktop::downloads_folder() const {
  std::error_code ignored;
  std::filesystem::create_directories(downloads_, ignored);
  return downloads_;
}

std::optional<std::filesystem::path> HeadlessDesktop::ask_save_path(std::string_view,
                                                                    const platform::SaveDialog& dialog,
                                                                    std::stop_token) {
  return downloads_folder().value_or(downloads_) / dialog.file_name;
}

}  // namespace velmor
