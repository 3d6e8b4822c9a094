#include "engine/folders/mail_folder.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <utility>

#include "base/text.hpp"
#include "engine/folders/utf7.hpp"

namespace velmor {
namespace {

using enum FolderRole;
using RoleName = std::pair<std::string_view, FolderRole>;

/// In the order of `FolderRole`.
constexpr auto kRoleLabels =
    std::to_array<std::string_view>({"Réception", "Brouillons", "Envoyés", "Archives", "Indésirables", "Corbeille"});

// clang-format off
constexpr auto kSpecialUses = std::to_array<RoleName>({
    {"\\all", All}, {"\\archive", Archive}, {"\\drafts", Drafts}, {"\\flagged", Flagged}, {"\\junk", Junk},
    {"\\sent", Sent}, {"\\trash", Trash}});

constexpr auto kWellKnownNames = std::to_array<RoleName>({
    {"draft", Drafts}, {"drafts", Drafts}, {"brouillons", Drafts},
    {"sent", Sent}, {"envoyés", Sent}, {"sent mail", Sent}, {"sent items", Sent}, {"sent messages", Sent},
    {"messages envoyés", Sent}, {"éléments envoyés", Sent},
    {"archive", Archive}, {"archives", Archive},
    {"junk", Junk}, {"spam", Junk}, {"junk e-mail", Junk}, {"indésirables", Junk}, {"courrier indésirable", Junk},
    {"trash", Trash}, {"corbeille", Trash}, {"deleted items", Trash}, {"deleted messages", Trash},
    {"éléments supprimés", Trash}});
// clang-format on

enum class RoleSource { SpecialUse, Names };

std::optional<FolderRole> look_up(std::span<const RoleName> table, std::string_view name) {
  const auto entry = std::ranges::find(table, name, &RoleName::first);
  if (entry == table.end()) return std::nullopt;
  return entry->second;
}

std::optional<FolderRole> role_from_folder_name(std::string_view name) {
  return look_up(kWellKnownNames, to_lower(name));
}

std::optional<FolderRole> role_from_special_use(const ListedMailbox& mailbox) {
  for (const std::string_view attribute : mailbox.attributes) {
    if (const auto role = look_up(kSpecialUses, ascii_lower(attribute))) return role;
  }
  return std::nullopt;
}

void give_role(MailFolder& folder, std::optional<FolderRole> role) {
  folder.role = role;
  if (const auto label = role ? folder_role_label(*role) : std::nullopt) folder.label = *label;
}

MailFolder folder_of(const ListedMailbox& mailbox, RoleSource source) {
  const auto segments = split_folder_path(mailbox.name, mailbox.delimiter);
  const auto is_noselect = [](std::string_view attribute) { return equals_ignoring_case(attribute, "\\Noselect"); };
  MailFolder folder{.path = mailbox.name,
                    .label = repair_utf8(decode_modified_utf7(segments.back())),
                    .delimiter = mailbox.delimiter,
                    .role = std::nullopt,
                    .selectable = std::ranges::none_of(mailbox.attributes, is_noselect),
                    .depth = segments.size() - 1};
  if (is_inbox(folder.path)) {
    give_role(folder, Inbox);
  } else if (source == RoleSource::SpecialUse) {
    give_role(folder, role_from_special_use(mailbox));
  } else if (folder.depth == 0) {
    give_role(folder, role_from_folder_name(folder.label));
  }
  return folder;
}

bool has_role(const FolderList& folders, FolderRole role) {
  return std::ranges::any_of(folders, [&](const MailFolder& folder) { return folder.role == role; });
}

/// The shallowest folder with a fitting name takes the role.
void fill_role_by_name(FolderList& folders, FolderRole role) {
  MailFolder* chosen = nullptr;
  for (MailFolder& folder : folders) {
    if (folder.role || !folder.selectable || (chosen != nullptr && chosen->depth <= folder.depth)) continue;
    if (role_from_folder_name(folder.label) == role) chosen = &folder;
  }
  if (chosen != nullptr) give_role(*chosen, role);
}

/// Servers that sort mail by labels have no archive: there, archiving is leaving a message in the folder of all mail.
void archive_into_all_mail(FolderList& folders) {
  const auto all =
      std::ranges::find_if(folders, [](const auto& folder) { return folder.role == All && folder.selectable; });
  if (all != folders.end()) all->role = Archive;
}

std::size_t folder_role_rank(std::optional<FolderRole> role) {
  return std::min(role ? static_cast<std::size_t>(*role) : kRoleLabels.size(), kRoleLabels.size());
}

FolderList sorted_for_display(FolderList folders) {
  std::multimap<std::pair<std::size_t, std::string>, MailFolder*> order;
  for (MailFolder& folder : folders)
    order.emplace(std::pair(folder_role_rank(folder.role), to_lower(folder.path)), &folder);
  FolderList sorted;
  for (const auto& [key, folder] : order) sorted.push_back(std::move(*folder));
  return sorted;
}

const MailFolder* first_selectable(const FolderList& folders, auto wanted) {
  const auto found =
      std::ranges::find_if(folders, [&](const auto& folder) { return folder.selectable && wanted(folder); });
  return found == folders.end() ? nullptr : &*found;
}

}  // namespace

FolderList build_folder_list(const std::vector<ListedMailbox>& mailboxes) {
  const auto has_special_use = [](const ListedMailbox& mailbox) { return role_from_special_use(mailbox).has_value(); };
  const auto source = std::ranges::any_of(mailboxes, has_special_use) ? RoleSource::SpecialUse : RoleSource::Names;
  FolderList folders;
  for (const ListedMailbox& mailbox : mailboxes) folders.push_back(folder_of(mailbox, source));
  for (const FolderRole role : {Drafts, Sent, Archive, Junk, Trash}) {
    if (!has_role(folders, role)) fill_role_by_name(folders, role);
  }
  if (!has_role(folders, Archive)) archive_into_all_mail(folders);
  return sorted_for_display(std::move(folders));
}

std::optional<std::string_view> folder_role_label(FolderRole role) {
  const auto index = static_cast<std::size_t>(role);
  if (index >= kRoleLabels.size()) return std::nullopt;
  return kRoleLabels.at(index);
}

const MailFolder* find_selectable(const FolderList& folders, FolderRole role) {
  return first_selectable(folders, [&](const MailFolder& folder) { return folder.role == role; });
}

const MailFolder* find_selectable(const FolderList& folders, std::string_view path) {
  return first_selectable(folders, [&](const MailFolder& folder) { return folder.path == path; });
}

std::vector<std::string_view> split_folder_path(std::string_view path, const std::optional<std::string>& delimiter) {
  if (!delimiter || delimiter->empty()) return {path};
  return split(path, *delimiter);
}

bool is_inbox(std::string_view path) { return equals_ignoring_case(path, "INBOX"); }

}  // namespace velmor
