#pragma once

#include <optional>
#include <string>
#include <vector>

/// Where a server keeps which folders (RFC 2342).
namespace velmor {

enum class NamespaceKind { Personal, OtherUsers, Shared };

struct Namespace {
  NamespaceKind kind = NamespaceKind::Personal;
  /// As the server sends it, usually with the delimiter at its end: "INBOX.", "user.", "".
  std::string prefix;
  std::optional<std::string> delimiter;

  bool operator==(const Namespace&) const = default;
};

/// The personal ones first, then other users', then the shared ones, each kind in the server's order. Empty when the
/// server does not name its namespaces.
using Namespaces = std::vector<Namespace>;

}  // namespace velmor
