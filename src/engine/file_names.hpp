#pragma once

#include <string>
#include <string_view>

/// Names for files. They outlive the program, so the same input must give the same name in every version.
namespace velmor {

/// Any text as a file name of 1 to 120 characters, with no separator, no leading dot and its extension kept.
std::string safe_file_name(std::string_view name);

/// A safe name that is also free of what Windows reserves: device names, and a final dot or space.
std::string disk_safe_attachment_name(std::string_view name);

/// The digest of the key, a dot and the extension.
std::string cache_file_name(std::string_view key, std::string_view extension);

}  // namespace velmor
