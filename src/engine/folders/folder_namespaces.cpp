/*
 * Works out which of a server's namespaces a folder path belongs to, and from that whether the
 * folder is the user's own. `folder_namespaces` builds the list that the lookups read and makes
 * sure that it has a personal entry. `personal_namespace` and the INBOX case both rely on entry 0.
 */
#include "engine/folders/folder_namespaces.hpp"

#include <algorithm>

#include "engine/folders/mail_folder.hpp"

namespace velmor {

bool namespace_holds(const Namespace& space, std::string_view path) {
  if (path.starts_with(space.prefix)) return true;
  const auto& delimiter = space.delimiter;
  // The root is the prefix without its final delimiter: with "user." and ".", the path "user" is
  // held too, but "users" is not.
  return delimiter && !delimiter->empty() && space.prefix.ends_with(*delimiter) &&
         path == std::string_view(space.prefix).substr(0, space.prefix.size() - delimiter->size());
}

FolderNamespaces folder_namespaces(const Namespaces& from_server, const std::optional<std::string>& listed_delimiter) {
  FolderNamespaces namespaces{.namespaces = from_server, .announced = !from_server.empty()};
  const auto is_personal_kind = [](const Namespace& space) { return space.kind == NamespaceKind::Personal; };
  // RFC 2342 allows a server to give the user no namespace of their own; the folders still have to go somewhere.
  if (std::ranges::none_of(namespaces.namespaces, is_personal_kind)) {
    // It goes in front because `personal_namespace` and INBOX take the first entry. `announced`
    // was set before this, so it stays false for an empty answer.
    namespaces.namespaces.insert(namespaces.namespaces.begin(), Namespace{.delimiter = listed_delimiter});
  }
  return namespaces;
}

const Namespace& personal_namespace(const FolderNamespaces& namespaces) { return namespaces.namespaces.front(); }

std::optional<std::size_t> namespace_index(const FolderNamespaces& namespaces, std::string_view path) {
  if (is_inbox(path)) return 0;
  std::optional<std::size_t> found;
  const auto& spaces = namespaces.namespaces;
  for (std::size_t index = 0; index < spaces.size(); ++index) {
    // The strict comparison keeps the earlier of two equal prefixes. With "" and "user.",
    // "user.bob" goes to the second and "Work" to the first.
    if (namespace_holds(spaces[index], path) &&
        (!found || spaces[*found].prefix.size() < spaces[index].prefix.size())) {
      found = index;
    }
  }
  return found;
}

bool is_personal(const FolderNamespaces& namespaces, std::string_view path) {
  const auto index = namespace_index(namespaces, path);
  return index && namespaces.namespaces[*index].kind == NamespaceKind::Personal;
}

}  // namespace velmor
