/*
 * Opens a folder for changes and tells, from what the server said on opening it, whether it can be
 * written to and which flags it will keep.
 */
#include "engine/imap/selection.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "engine/errors.hpp"

namespace velmor {
namespace {

constexpr std::string_view kAnyKeyword = "\\*";

}  // namespace

Result<SelectedFolder> imap_select(const ImapStep& step, std::string_view path) {
  // A quoted IMAP string cannot hold these characters, so the path is refused before the command
  // is sent.
  if (std::ranges::any_of(path, [](char c) { return c == '\0' || c == '\r' || c == '\n'; })) {
    return fail(invalid_configuration("Nom de dossier invalide."));
  }
  return map_error(step.select(path), [](const ImapError& error) {
    return word_refusal(error, {"server_refused", "Le serveur a refusé d’ouvrir ce dossier."});
  });
}

Result<> ensure_writable_folder(const SelectedFolder& folder) {
  if (!folder.read_only) return {};
  return fail("folder_read_only", "Ce dossier est en lecture seule sur le serveur : rien n’a été modifié.");
}

bool permanent_flags_allow(const SelectedFolder& folder, std::string_view flag) {
  const auto allows = [&](std::string_view entry) { return entry == kAnyKeyword || equals_ignoring_case(entry, flag); };
  // A folder without a list of permanent flags is taken to keep all of them.
  return !folder.permanent_flags || std::ranges::any_of(*folder.permanent_flags, allows);
}

// Passes "\*" itself as the flag, so only that entry or a missing list gives true.
bool permanent_flags_allow_custom(const SelectedFolder& folder) { return permanent_flags_allow(folder, kAnyKeyword); }

}  // namespace velmor
