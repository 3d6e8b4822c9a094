/*
 * Finds the folder that plays a role in an account and has the server make it when the account has
 * none. The folder list in hand is searched first, and the server is contacted only if that fails.
 * A folder is made only for the roles in the table below, and the answer then comes from a fresh
 * list.
 */
#include "engine/folders/role_folders.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/folders/folder_list.hpp"
#include "engine/folders/folder_names.hpp"
#include "engine/folders/folder_steps.hpp"

namespace velmor {
namespace {

struct CreatedRole {
  FolderRole role;
  std::string_view name;
  std::string_view attribute;
};

// The English names are those that every mail program recognises.
constexpr std::array kCreatedRoles{CreatedRole{FolderRole::Sent, "Sent", "\\Sent"},
                                   CreatedRole{FolderRole::Trash, "Trash", "\\Trash"},
                                   CreatedRole{FolderRole::Archive, "Archive", "\\Archive"}};

EngineError missing_folder(FolderRole role) {
  return not_found(fmt::format("Dossier « {} »", folder_role_label(role).value_or("")));
}

// Null for a role outside the table, such as junk, which is how the functions below learn that it
// is never created.
const CreatedRole* created_role(FolderRole role) {
  const auto* created = std::ranges::find(kCreatedRoles, role, &CreatedRole::role);
  return created == kCreatedRoles.end() ? nullptr : created;
}

}  // namespace

Result<MailFolder> imap_role_folder(ImapSession& session, FolderList& folders, FolderRole role) {
  if (const auto* folder = find_selectable(folders, role)) return *folder;
  const auto path = new_role_folder_path(folders, role);
  if (!path) return fail(missing_folder(role));
  // A path was found, so the role is in the table and created_role cannot be null here.
  VELMOR_CHECK(
      imap_create_special_folder(session, *path, created_role(role)->attribute, folder_role_label(role).value_or("")));
  // This replaces the caller's list, so pointers into the old one must not be used past this
  // point.
  VELMOR_TRY(folders, imap_list_folders(session));
  // The search goes by path this time, so it does not depend on the new list giving the folder its
  // role.
  if (const auto* folder = find_selectable(folders, *path)) return *folder;
  return fail(missing_folder(role));
}

std::optional<std::string> new_role_folder_path(const FolderList& folders, FolderRole role) {
  const auto* created = created_role(role);
  if (created == nullptr) return std::nullopt;
  const std::string name(created->name);
  const auto path = import_folder_path(folders, std::span(&name, 1));
  return path ? std::optional(*path) : std::nullopt;
}

}  // namespace velmor
