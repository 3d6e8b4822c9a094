#include "engine/folders/mail_folder.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <span>
#include <tuple>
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

/// One level of the tree: the path that names it, its segment as the server writes it, and its name as it is shown.
struct Level {
  std::string path;
  std::string segment;
  std::string label;
};

/// What stands above the folders of a namespace that has no prefix, and would otherwise read as the user's own.
std::string_view namespace_heading(NamespaceKind kind) {
  return kind == NamespaceKind::OtherUsers ? "Autres utilisateurs" : "Dossiers partagés";
}

/// The levels from the top of the tree down to the folder, its own last. The prefix of the personal namespace is no
/// level of its own, so INBOX.Sent is at the top beside INBOX. That of any other namespace is, since it is what tells a
/// public Trash from the user's own; a namespace without a prefix gets a heading for the same reason.
std::vector<Level> levels_of(const FolderNamespaces& namespaces, std::string_view path,
                             const std::optional<std::string>& delimiter) {
  std::vector<Level> levels;
  std::string_view shown = path;
  const auto index = namespace_index(namespaces, path);
  if (index && !is_inbox(path)) {
    const Namespace& space = namespaces.namespaces[*index];
    if (space.kind == NamespaceKind::Personal && path.starts_with(space.prefix)) {
      shown = path.substr(space.prefix.size());
    } else if (space.kind != NamespaceKind::Personal && space.prefix.empty()) {
      levels.push_back({"", "", std::string(namespace_heading(space.kind))});
    }
  }
  for (const std::string_view segment : split_folder_path(shown, delimiter)) {
    const auto end = static_cast<std::size_t>(segment.data() + segment.size() - path.data());
    levels.push_back(
        {std::string(path.substr(0, end)), std::string(segment), repair_utf8(decode_modified_utf7(segment))});
  }
  return levels;
}

MailFolder folder_of(const ListedMailbox& mailbox, const FolderNamespaces& namespaces, RoleSource source) {
  const auto levels = levels_of(namespaces, mailbox.name, mailbox.delimiter);
  const auto is_noselect = [](std::string_view attribute) { return equals_ignoring_case(attribute, "\\Noselect"); };
  MailFolder folder{.path = mailbox.name,
                    .label = levels.back().label,
                    .delimiter = mailbox.delimiter,
                    .role = std::nullopt,
                    .selectable = std::ranges::none_of(mailbox.attributes, is_noselect),
                    .depth = levels.size() - 1};
  const bool own = is_personal(namespaces, folder.path);
  if (is_inbox(folder.path)) {
    give_role(folder, Inbox);
  } else if (own && source == RoleSource::SpecialUse) {
    give_role(folder, role_from_special_use(mailbox));
  } else if (own && folder.depth == 0) {
    give_role(folder, role_from_folder_name(folder.label));
  }
  return folder;
}

bool has_role(const FolderList& folders, FolderRole role) {
  return std::ranges::any_of(folders, [&](const MailFolder& folder) { return folder.role == role; });
}

/// The first of the user's own folders directly under the personal prefix whose name fits takes the role.
void fill_role_by_name(FolderList& folders, FolderRole role) {
  for (MailFolder& folder : folders) {
    if (folder.role || !folder.selectable || folder.depth != 0 || !is_personal(folders.namespaces, folder.path))
      continue;
    if (role_from_folder_name(folder.label) == role) return give_role(folder, role);
  }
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

/// The user's own folders, then those of each other namespace in the server's order, then those of none.
std::size_t namespace_group(const FolderNamespaces& namespaces, std::string_view path) {
  const auto index = namespace_index(namespaces, path);
  if (!index) return namespaces.namespaces.size() + 1;
  return namespaces.namespaces[*index].kind == NamespaceKind::Personal ? 0 : *index + 1;
}

/// Sorting by these keys puts each folder after its parent, and siblings by role, then by name.
struct TreeKey {
  std::size_t group = 0;
  std::vector<std::tuple<std::size_t, std::string, std::string>> levels;

  auto operator<=>(const TreeKey&) const = default;
};

struct TreeEntry {
  MailFolder folder;
  std::vector<Level> levels;
  std::size_t group = 0;
};

/// A level that the server did not list, such as the "Shared Folders" above "Shared Folders.Trash", is shown all
/// the same, as a folder that cannot hold messages, so that each folder stands under its true parent.
std::vector<TreeEntry> with_missing_levels(FolderList folders) {
  std::vector<TreeEntry> entries;
  std::set<std::string, std::less<>> shown;
  for (MailFolder& folder : folders) {
    auto levels = levels_of(folders.namespaces, folder.path, folder.delimiter);
    shown.insert(folder.path);
    const auto group = namespace_group(folders.namespaces, folder.path);
    entries.push_back({std::move(folder), std::move(levels), group});
  }
  const std::size_t listed = entries.size();
  for (std::size_t index = 0; index < listed; ++index) {
    for (std::size_t depth = 0; depth + 1 < entries[index].levels.size(); ++depth) {
      const Level level = entries[index].levels[depth];
      if (!shown.insert(level.path).second) continue;
      MailFolder missing{.path = level.path,
                         .label = level.label,
                         .delimiter = entries[index].folder.delimiter,
                         .role = std::nullopt,
                         .selectable = false,
                         .depth = depth,
                         .unlisted = true};
      const auto& levels = entries[index].levels;
      entries.push_back({std::move(missing),
                         {levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(depth) + 1},
                         entries[index].group});
    }
  }
  return entries;
}

FolderList arranged_as_tree(FolderList folders) {
  const auto namespaces = folders.namespaces;
  auto entries = with_missing_levels(std::move(folders));
  // A level ranks as the best role at or below it, so that a parent of role folders, such as [Gmail], comes first.
  std::map<std::string_view, std::size_t> ranks;
  for (const TreeEntry& entry : entries) {
    for (const Level& level : entry.levels) {
      const auto [found, added] = ranks.emplace(level.path, folder_role_rank(entry.folder.role));
      if (!added) found->second = std::min(found->second, folder_role_rank(entry.folder.role));
    }
  }

  std::vector<std::pair<TreeKey, std::size_t>> order;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    TreeKey key{.group = entries[index].group, .levels = {}};
    // The segment as written parts names that differ only in case, so that each keeps its own subfolders.
    for (const Level& level : entries[index].levels) {
      key.levels.emplace_back(ranks.at(level.path), to_lower(level.segment), level.segment);
    }
    order.emplace_back(std::move(key), index);
  }
  std::ranges::stable_sort(order, {}, &std::pair<TreeKey, std::size_t>::first);

  FolderList sorted;
  sorted.namespaces = namespaces;
  for (const auto& [key, index] : order) sorted.push_back(std::move(entries[index].folder));
  return sorted;
}

const MailFolder* first_selectable(const FolderList& folders, auto wanted) {
  const auto found =
      std::ranges::find_if(folders, [&](const auto& folder) { return folder.selectable && wanted(folder); });
  return found == folders.end() ? nullptr : &*found;
}

}  // namespace

FolderList build_folder_list(const std::vector<ListedMailbox>& mailboxes, const Namespaces& namespaces) {
  const auto listed_delimiter = [&]() -> std::optional<std::string> {
    const auto first =
        std::ranges::find_if(mailboxes, [](const auto& mailbox) { return mailbox.delimiter.has_value(); });
    return first == mailboxes.end() ? std::nullopt : first->delimiter;
  };
  FolderList folders;
  folders.namespaces = folder_namespaces(namespaces, listed_delimiter());
  const auto own_special_use = [&](const ListedMailbox& mailbox) {
    return is_personal(folders.namespaces, mailbox.name) && role_from_special_use(mailbox).has_value();
  };
  const auto source = std::ranges::any_of(mailboxes, own_special_use) ? RoleSource::SpecialUse : RoleSource::Names;
  for (const ListedMailbox& mailbox : mailboxes) {
    // An empty name is the answer that tells the delimiter, and no mailbox.
    if (!mailbox.name.empty()) folders.push_back(folder_of(mailbox, folders.namespaces, source));
  }
  for (const FolderRole role : {Drafts, Sent, Archive, Junk, Trash}) {
    if (!has_role(folders, role)) fill_role_by_name(folders, role);
  }
  if (!has_role(folders, Archive)) archive_into_all_mail(folders);
  return arranged_as_tree(std::move(folders));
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
