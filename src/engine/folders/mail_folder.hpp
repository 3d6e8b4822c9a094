#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "engine/folders/folder_namespaces.hpp"

namespace velmor {

/// In the order of the folder list.
enum class FolderRole { Inbox, Drafts, Sent, Archive, Junk, Trash, All, Flagged };

constexpr auto json_names(FolderRole) {
  return json::names("inbox", "drafts", "sent", "archive", "junk", "trash", "all", "flagged");
}

struct MailFolder {
  /// The mailbox name as the server lists it, in modified UTF-7: the folder's identity everywhere.
  std::string path;
  /// For display only.
  std::string label;
  std::optional<std::string> delimiter;
  std::optional<FolderRole> role;
  bool selectable = true;
  /// The level at which the folder is shown: the personal namespace's prefix is no level of its own, so INBOX.Sent is
  /// at the top beside INBOX, while that of any other namespace is.
  std::size_t depth = 0;
  /// A row that the server did not list, and that no mailbox stands behind: a level drawn in place of one that the
  /// server leaves out, or the heading over a namespace without a prefix. It only gathers folders, and is never a
  /// parent, a destination or a rule's folder. Written only when true, so that a folder reads as the server gave it.
  bool unlisted = false;

  bool operator==(const MailFolder&) const = default;

  static void fields(auto& self, auto&& field) {
    field("path", self.path);
    field("label", self.label);
    field("delimiter", self.delimiter);
    field("role", self.role);
    field("selectable", self.selectable);
    field("depth", self.depth);
    field("unlisted", self.unlisted, json::Presence::OmittedWhenEmpty);
  }
};

/// The folders in the order in which they are shown, and the namespaces of the server that listed them.
struct FolderList : std::vector<MailFolder> {
  using std::vector<MailFolder>::vector;

  FolderNamespaces namespaces;
};

/// One LIST response.
struct ListedMailbox {
  std::vector<std::string> attributes;
  std::optional<std::string> delimiter;
  std::string name;
};

/// Gives the mailboxes their roles and their labels, and puts them in the order of a tree. Only the user's own folders
/// take roles: from their special-use attributes (RFC 6154), or else from the names of those directly under the
/// personal namespace's prefix, since a shared Spam or another user's Archives must never receive the user's mail.
/// Each folder comes right after its parent, the folders with a role first among their siblings; other users' and
/// shared folders follow the user's own. A level that the server does not list, such as "Shared Folders" or "user.bob",
/// is shown as an `unlisted` row named by its segment, and a namespace without a prefix under an `unlisted` heading
/// with an empty path, so that no public or other user's folder stands among the user's own.
FolderList build_folder_list(const std::vector<ListedMailbox>& mailboxes, const Namespaces& namespaces = {});

/// The French name of a role; none for `All` and `Flagged`.
std::optional<std::string_view> folder_role_label(FolderRole role);

/// The first folder of that role that can hold messages, or null.
const MailFolder* find_selectable(const FolderList& folders, FolderRole role);
/// The folder of exactly that path if it can hold messages, or null.
const MailFolder* find_selectable(const FolderList& folders, std::string_view path);

/// Every segment, the empty ones too. Without a delimiter the path is one segment.
std::vector<std::string_view> split_folder_path(std::string_view path, const std::optional<std::string>& delimiter);

/// The inbox is the one name in which case does not count.
bool is_inbox(std::string_view path);

}  // namespace velmor
