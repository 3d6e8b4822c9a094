/*
 * Saves one attachment of a raw message into the Downloads folder, then opens it or merely shows
 * it there. The attachment goes to disk under the first free name, and that final name decides
 * whether the file may be opened. A failure to save ends the call before anything is opened or
 * shown.
 */
#include "engine/message/open_attachment.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/errors.hpp"
#include "engine/file_names.hpp"
#include "mime/message.hpp"
#include "platform/file_system.hpp"

namespace velmor {
namespace {

constexpr auto kOpenableExtensions = std::to_array<std::string_view>(
    {".pdf", ".png",  ".jpg", ".jpeg", ".gif", ".heic", ".webp", ".txt",   ".csv",     ".rtf", ".doc", ".docx",
     ".xls", ".xlsx", ".ppt", ".pptx", ".odt", ".ods",  ".odp",  ".pages", ".numbers", ".key", ".ics", ".vcf"});

// File systems count bytes, and a safe name may have 120 characters of four bytes each.
constexpr std::size_t kMaxNameBytes = 255;
// Leaves room for the stem: with a 200-byte extension and the longest copy number, 13 bytes with
// its space and parentheses, 255 - 213 = 42 bytes remain. The subtraction below is unsigned and
// would wrap if the ending passed 255.
constexpr std::size_t kMaxExtensionBytes = 200;

/// With its dot; empty when there is none.
std::string_view extension_of(std::string_view name) { return name.substr(std::min(name.rfind('.'), name.size())); }

/// `name` itself for the first copy, then "name (2).ext" and so on.
std::string unique_download_name(std::string_view name, std::uint32_t copy) {
  const auto extension = extension_of(name);
  const auto stem = name.substr(0, name.size() - extension.size());
  const auto kept = first_bytes(extension, kMaxExtensionBytes);
  const auto ending = copy == 1 ? std::string{kept} : fmt::format(" ({}){}", copy, ascii_lower(kept));
  return std::string{first_bytes(stem, kMaxNameBytes - ending.size())} + ending;
}

Result<std::filesystem::path> save_in(const std::filesystem::path& folder, const mime::Attachment& attachment) {
  const auto name = disk_safe_attachment_name(attachment.name);
  // The write itself tells whether a name is taken, so no earlier check can go stale. Any other
  // error would not be cured by a new number and ends the loop.
  for (std::uint32_t copy = 1; copy != 0; ++copy) {
    auto file = folder / unique_download_name(name, copy);
    const auto written = platform::write_flushed(file, attachment.content, platform::Existing::Refuse);
    if (written) return file;
    if (written.error() != std::errc::file_exists) break;
  }
  return fail(storage_error());
}

bool is_openable(std::string_view name) {
  // Only the last dot counts: "report.pdf.exe" gives ".exe" and is not opened, nor is a name
  // without a dot.
  return std::ranges::count(kOpenableExtensions, ascii_lower(extension_of(name))) > 0;
}

}  // namespace

Result<OpenedAttachment> open_attachment(platform::Desktop& desktop, std::string_view raw, std::size_t index) {
  const auto message = mime::parse_message(raw);
  if (index >= message.attachments.size()) return fail(not_found("Pièce jointe"));
  const auto downloads = desktop.downloads_folder();
  if (!downloads) return fail(storage_error());
  VELMOR_TRY(const auto file, save_in(*downloads, message.attachments[index]));

  auto name = file.filename().string();
  const bool opened = is_openable(name) && desktop.open_file(file);
  // Also the fallback when the desktop could not open an openable file.
  if (!opened) desktop.reveal_file(file);
  return OpenedAttachment{.file_name = std::move(name), .opened = opened};
}

}  // namespace velmor
