/*
 * Validates folder names and builds server paths from them, using only the folder list it is given
 * and never a connection. User text is checked first, then encoded in modified UTF-7 and joined to
 * a prefix or a parent path that is already encoded. The delimiter and the prefix are deduced from
 * the list, with fallbacks for servers that announce no namespaces. The remaining functions look
 * up rows of the list and decide whether they can serve a given use or clash with a new path.
 */
#include "engine/folders/folder_names.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/errors.hpp"
#include "engine/folders/utf7.hpp"

namespace velmor {
namespace {

constexpr std::size_t kMaxNameLength = 200;
constexpr std::size_t kMaxPathSegments = 10;

bool has_forbidden_character(std::string_view name) {
  return any_character(name, [](char32_t c) { return is_control(c) || c == U'*' || c == U'%'; });
}

// Trimming serves only to detect a blank level; the length is counted with any surrounding spaces.
bool is_valid_folder_segment(std::string_view segment) {
  return !trim(segment).empty() && count_characters(segment) <= kMaxNameLength && !has_forbidden_character(segment);
}

// The delimiter must not be empty, since every text contains the empty string and every name would
// be refused. `folder_delimiter` guarantees this by ending with "/".
Result<> check_free_of_delimiter(std::string_view name, std::string_view delimiter) {
  if (!name.contains(delimiter)) return {};
  return fail(
      invalid_configuration(fmt::format("Un nom de dossier ne peut pas contenir « {} » sur ce serveur.", delimiter)));
}

/// Empty when the folder has none.
std::string own_delimiter(const MailFolder& folder) { return folder.delimiter.value_or(""); }

// True for INBOX with "INBOX.Clients", false as soon as "Archives" stands beside them. At least
// one folder below is required, because a list holding INBOX alone says nothing about where the
// others go.
bool keeps_folders_below(const FolderList& folders, std::string_view inbox_prefix) {
  const auto is_below = [&](const MailFolder& folder) { return folder.path.starts_with(inbox_prefix); };
  return std::ranges::any_of(folders, is_below) &&
         std::ranges::all_of(folders, [&](const auto& folder) { return is_inbox(folder.path) || is_below(folder); });
}

}  // namespace

bool are_valid_folder_segments(std::span<const std::string> segments) {
  return !segments.empty() && segments.size() <= kMaxPathSegments &&
         std::ranges::all_of(segments, is_valid_folder_segment);
}

Result<std::string> validate_folder_name(std::string_view name, std::string_view delimiter) {
  // Trimmed before the checks, so surrounding spaces neither count towards the limit nor reach the
  // server.
  name = trim(name);
  if (name.empty()) return fail(invalid_configuration("Donnez un nom à ce dossier."));
  if (count_characters(name) > kMaxNameLength) {
    return fail(invalid_configuration(fmt::format("Ce nom est trop long ({} caractères au plus).", kMaxNameLength)));
  }
  if (has_forbidden_character(name)) {
    return fail(
        invalid_configuration("Un nom de dossier ne peut contenir ni « * », ni « % », ni caractère de contrôle."));
  }
  VELMOR_CHECK(check_free_of_delimiter(name, delimiter));
  return std::string(name);
}

std::string folder_delimiter(const FolderList& folders) {
  const auto& own = personal_namespace(folders.namespaces).delimiter;
  // The personal delimiter counts only when the server announced its namespaces; otherwise the
  // folders themselves are the better evidence.
  if (folders.namespaces.announced && own && !own->empty()) return *own;
  const auto first = std::ranges::find_if(folders, [](const auto& folder) { return !own_delimiter(folder).empty(); });
  return first == folders.end() ? "/" : own_delimiter(*first);
}

std::string folder_delimiter(const FolderList& folders, const MailFolder& folder) {
  return own_delimiter(folder).empty() ? folder_delimiter(folders) : own_delimiter(folder);
}

// With the prefix "INBOX." and the delimiter ".", the levels "Clients" and "Été" give
// "INBOX.Clients.&AMk-t&AOk-".
Result<std::string> import_folder_path(const FolderList& folders, std::span<const std::string> segments) {
  if (!are_valid_folder_segments(segments)) return fail(invalid_configuration("Nom de dossier invalide."));
  const auto delimiter = folder_delimiter(folders);
  std::vector<std::string> encoded;
  for (const std::string& segment : segments) {
    VELMOR_CHECK(check_free_of_delimiter(segment, delimiter));
    encoded.push_back(encode_modified_utf7(trim(segment)));
  }
  const auto inbox_prefix = "INBOX" + delimiter;
  // An announced prefix wins, even an empty one. The layout of the existing folders is used only
  // when the server announced nothing.
  const auto prefix = folders.namespaces.announced                 ? personal_namespace(folders.namespaces).prefix
                      : keeps_folders_below(folders, inbox_prefix) ? inbox_prefix
                                                                   : "";
  // Where the user's folders lie under INBOX., a folder of the inbox is one of them: there is no INBOX.INBOX.
  if (encoded.size() > 1 && is_inbox(encoded.front()) && equals_ignoring_case(prefix, inbox_prefix)) {
    // With the prefix "INBOX.", the levels "INBOX" and "Clients" give "INBOX.Clients", not
    // "INBOX.INBOX.Clients".
    encoded.erase(encoded.begin());
  }
  return prefix + join(encoded, delimiter);
}

// Under a parent only the new name is encoded, because the parent's path already is. That branch
// does not validate the name, so the caller must do it beforehand.
Result<std::string> child_folder_path(const FolderList& folders, const MailFolder* parent, const std::string& name) {
  if (parent == nullptr) return import_folder_path(folders, std::span(&name, 1));
  return parent->path + folder_delimiter(folders, *parent) + encode_modified_utf7(name);
}

std::string renamed_folder_path(const MailFolder& folder, std::string_view name) {
  // For "INBOX.Clients" renamed to "Amis", 13 - 7 keeps the 6 characters of "INBOX." and gives
  // "INBOX.Amis". The subtraction needs the old name as it is written in the path, still encoded.
  const auto old_name = split_folder_path(folder.path, folder.delimiter).back();
  return folder.path.substr(0, folder.path.size() - old_name.size()) + encode_modified_utf7(name);
}

EngineError folder_exists() { return {"folder_exists", "Un dossier porte déjà ce nom à cet emplacement."}; }

EngineError folder_missing() { return {"folder_missing", "Ce dossier n’existe plus sur le serveur."}; }

Result<> ensure_mailbox(const MailFolder& folder, MailboxUse use) {
  if (!folder.unlisted) return {};
  // In the order of `MailboxUse`.
  constexpr auto kRefusals = std::to_array<std::string_view>({
      "on ne peut pas y créer de dossier.",
      "il ne peut être ni renommé ni supprimé.",
      "aucun message ne peut y être déplacé.",
      "une règle ne peut pas y classer de messages.",
  });
  // `at` throws for a use without a text, so a value added to the enumeration needs its sentence
  // in the array.
  return fail(invalid_configuration(fmt::format("« {} » regroupe des dossiers sans en être un sur le serveur : {}",
                                                folder.label, kRefusals.at(static_cast<std::size_t>(use)))));
}

// A path absent from the list passes. Callers that need the folder to exist use `find_folder`.
Result<> ensure_mailbox(const FolderList& folders, std::string_view path, MailboxUse use) {
  const auto folder = std::ranges::find(folders, path, &MailFolder::path);
  return folder == folders.end() ? Result<>{} : ensure_mailbox(*folder, use);
}

Result<MailFolder> find_folder(const FolderList& folders, std::string_view path, MailboxUse use) {
  const auto folder = std::ranges::find(folders, path, &MailFolder::path);
  if (folder == folders.end()) return fail(folder_missing());
  VELMOR_CHECK(ensure_mailbox(*folder, use));
  return *folder;
}

// The inbox is tested by its path as well, so it stays protected even when no role was assigned to
// it.
bool is_system_folder(const MailFolder& folder) { return folder.role || is_inbox(folder.path); }

FolderList subfolders_of(const FolderList& folders, const MailFolder& folder) {
  FolderList subfolders;
  if (own_delimiter(folder).empty()) return subfolders;
  // The final delimiter leaves out the folder itself and neighbours with the same beginning:
  // "Travail/" matches "Travail/2024" but neither "Travail" nor "Travail2".
  const auto prefix = folder.path + own_delimiter(folder);
  std::ranges::copy_if(folders, std::back_inserter(subfolders),
                       [&](const MailFolder& other) { return other.path.starts_with(prefix); });
  return subfolders;
}

// For the base "Clients" and the delimiter "/", "Clients/2024" leaves "/2024" and is below, while
// "Clients2" leaves "2" and is not. An empty delimiter would accept both.
bool is_folder_or_below(std::string_view path, std::string_view base, std::string_view delimiter) {
  return path == base || (path.starts_with(base) && path.substr(base.size()).starts_with(delimiter));
}

Result<> check_sibling_name(const FolderList& folders, std::string_view path,
                            std::optional<std::string_view> excluded) {
  const auto takes_path = [&](const MailFolder& folder) {
    // The exclusion is exact while the clash ignores ASCII case, so another folder that differs
    // from `excluded` only by case still counts. Without an exclusion, every folder is compared.
    return folder.path != excluded && equals_ignoring_case(folder.path, path);
  };
  if (std::ranges::any_of(folders, takes_path)) return fail(folder_exists());
  return {};
}

}  // namespace velmor
