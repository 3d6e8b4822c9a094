#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/imap/namespaces.hpp"

namespace velmor {

/// The namespaces that a folder list was read with. Never empty: a server that does not name its namespaces keeps
/// everything in one personal namespace "", whose delimiter is the one that the folders are listed with.
struct FolderNamespaces {
  Namespaces namespaces{Namespace{}};
  bool announced = false;

  bool operator==(const FolderNamespaces&) const = default;
};

/// Of a server's NAMESPACE answer, or of none.
FolderNamespaces folder_namespaces(const Namespaces& from_server, const std::optional<std::string>& listed_delimiter);

/// Where new folders go: the first personal namespace (RFC 2342, section 5).
const Namespace& personal_namespace(const FolderNamespaces& namespaces);

/// Which namespace holds the folder: the one with the longest prefix that the path begins with, or that the path is
/// the root of ("user" for "user."). INBOX is the personal one. None when the server puts the folder in none of them.
std::optional<std::size_t> namespace_index(const FolderNamespaces& namespaces, std::string_view path);

/// Whether a folder is the user's own, and not another user's or a shared one.
bool is_personal(const FolderNamespaces& namespaces, std::string_view path);

/// Whether the path lies in the namespace: it begins with the prefix, or is the level that the prefix names.
bool namespace_holds(const Namespace& space, std::string_view path);

}  // namespace velmor
