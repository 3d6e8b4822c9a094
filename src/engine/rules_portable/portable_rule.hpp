#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"
#include "engine/folders/mail_folder.hpp"
#include "engine/rules/rule.hpp"

/// A rule without what binds it to one installation, account or server, and the ways to and from a stored rule.
namespace velmor {

/// A folder as its decoded names from the top down, without the INBOX that some servers keep every folder under.
using FolderSegments = std::vector<std::string>;

/// The hierarchy delimiter of each known folder, by its path.
using FolderDelimiters = std::map<std::string, std::optional<std::string>, std::less<>>;

struct PortableAction {
  ActionType type = ActionType::MarkRead;
  /// For `MoveTo` alone.
  FolderSegments folder{};

  auto operator<=>(const PortableAction&) const = default;

  static void fields(auto& self, auto&& field) {
    field("type", self.type);
    if (self.type == ActionType::MoveTo) field("folder", self.folder);
  }
};

struct PortableRule {
  std::string name;
  MatchMode match_mode = MatchMode::All;
  std::vector<Condition> conditions;
  std::vector<PortableAction> actions;
  bool stop_after = false;

  /// The folder of its `MoveTo`, or null.
  [[nodiscard]] const FolderSegments* destination() const;

  static void fields(auto& self, auto&& field) {
    field("name", self.name);
    field("matchMode", self.match_mode);
    field("conditions", self.conditions);
    field("actions", self.actions);
    field("stopAfter", self.stop_after);
  }
};

FolderSegments folder_path_segments(std::string_view path, const std::optional<std::string>& delimiter);

/// "Clients / Acme".
std::string segments_label(const FolderSegments& segments);

/// The form in which two destinations are compared. Never joined: a name may hold another server's delimiter.
FolderSegments fold_segments(FolderSegments segments);

/// The first of the user's own selectable folders with these segments in any letter case, or null.
const MailFolder* find_folder_by_segments(const FolderList& folders, const FolderSegments& wanted);

void note_delimiters(FolderDelimiters& delimiters, const FolderList& folders);

/// Fails with the reason why the rule cannot be shared. The delimiter of an unknown folder is guessed from its path.
Result<PortableRule, std::string> rule_to_portable(const Rule& rule, const FolderDelimiters& delimiters);

/// A disabled rule for every account, whose `MoveTo` leads to `folder_path`.
Rule portable_to_rule(const PortableRule& rule, std::string id, const std::string& folder_path);

}  // namespace velmor
