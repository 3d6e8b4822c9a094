/*
 * Turns arbitrary text into file names. Forbidden characters are replaced first, the edges are
 * trimmed next, and shortening comes last, so the length limit applies to cleaned text. The
 * attachment variant starts from that result and then deals with endings and reserved stems. Cache
 * names take none of these steps: they depend only on the digest of the key and the extension
 * given.
 */
#include "engine/file_names.hpp"

#include <algorithm>
#include <array>

#include <fmt/core.h>

#include "base/digest.hpp"
#include "base/text.hpp"

namespace velmor {
namespace {

constexpr std::size_t kMaxLength = 120;
constexpr std::size_t kMaxExtensionLength = 16;
constexpr std::string_view kFallbackName = "piece-jointe";
constexpr std::u32string_view kForbidden = U"\"*/:<>?\\|";

constexpr auto kDeviceNames = std::to_array<std::string_view>(
    {"CON",  "PRN",  "AUX",  "NUL",  "CONIN$", "CONOUT$", "COM1", "COM2", "COM3", "COM4",
     "COM5", "COM6", "COM7", "COM8", "COM9",   "COM¹",    "COM²", "COM³", "LPT1", "LPT2",
     "LPT3", "LPT4", "LPT5", "LPT6", "LPT7",   "LPT8",    "LPT9", "LPT¹", "LPT²", "LPT³"});

std::string replace_forbidden(std::string_view name) {
  std::string replaced;
  while (!name.empty()) {
    // Consumes the character from the front of `name`, which is what ends the loop.
    const char32_t character = take_character(name);
    append_utf8(replaced, is_control(character) || kForbidden.contains(character) ? U'_' : character);
  }
  return replaced;
}

std::string shorten(std::string_view name) {
  if (count_characters(name) <= kMaxLength) return std::string(name);
  const auto dot = name.rfind('.');
  const auto extension = dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
  const auto extension_length = count_characters(extension);
  // A last part that is empty or longer than 16 characters is not treated as an extension, and the
  // whole name is simply cut.
  if (extension_length == 0 || extension_length > kMaxExtensionLength) {
    return std::string(first_characters(name, kMaxLength));
  }
  // For "pdf", 120 - 1 - 3 keeps 116 characters of the name, so that the dot and the extension
  // bring it back to 120.
  return fmt::format("{}.{}", first_characters(name, kMaxLength - 1 - extension_length), extension);
}

}  // namespace

std::string safe_file_name(std::string_view name) {
  const std::string replaced = replace_forbidden(name);
  // Trimmed on both sides of the dot removal: " . notes.txt" becomes ". notes.txt", then "
  // notes.txt", then "notes.txt".
  std::string_view rest = trim(replaced);
  while (rest.starts_with('.')) rest.remove_prefix(1);
  rest = trim(rest);
  return shorten(rest.empty() ? kFallbackName : rest);
}

std::string disk_safe_attachment_name(std::string_view name) {
  std::string safe = safe_file_name(name);
  // If only dots and spaces are left, the search gives npos, npos + 1 wraps to 0, and the whole
  // name is erased.
  safe.erase(safe.find_last_not_of(" .") + 1);
  if (safe.empty()) return std::string(kFallbackName);
  // The stem ends at the first dot, not the last: "con.tar.gz" gives "CON" and becomes
  // "_con.tar.gz". Trimming its end also catches "nul .txt".
  const std::string stem = to_upper(trim_end(std::string_view(safe).substr(0, safe.find('.'))));
  return std::ranges::find(kDeviceNames, stem) != kDeviceNames.end() ? "_" + safe : safe;
}

std::string cache_file_name(std::string_view key, std::string_view extension) {
  return fmt::format("{}.{}", name_digest_text(key), extension);
}

}  // namespace velmor
