#pragma once

#include <filesystem>

/// Hands files to the desktop's other programs, through GIO and D-Bus: no shell ever sees their names.
namespace velmor::platform {

bool open_with_default_application(const std::filesystem::path& file);

/// Selects the file in the file manager; where that cannot be asked, opens its folder.
bool show_in_folder(const std::filesystem::path& file);

}  // namespace velmor::platform
