#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"
#include "engine/rules/rule_services.hpp"
#include "engine/rules_portable/portable_rule.hpp"

/// What a portable file holds for one account, shown before anything is imported.
namespace velmor {

enum class Duplicate {
  /// A stored rule of this account does the same.
  Identical,
  /// An earlier rule of the file does the same.
  File,
  SameName,
};

constexpr auto json_names(Duplicate) { return json::names("identical", "file", "sameName"); }

struct ImportFolderMatch {
  FolderSegments wanted;
  std::string label;
  std::optional<std::string> matched_path;

  static void fields(auto& self, auto&& field) {
    field("wanted", self.wanted);
    field("label", self.label);
    field("matchedPath", self.matched_path);
  }
};

struct ImportPreviewItem {
  std::size_t index = 0;
  std::string name;
  /// Why the rule is refused. The members below are then none.
  std::optional<std::string> error;
  std::optional<PortableRule> rule;
  std::optional<Duplicate> duplicate;
  std::optional<std::string> duplicate_of;
  std::optional<ImportFolderMatch> folder;

  static void fields(auto& self, auto&& field) {
    field("index", self.index);
    field("name", self.name);
    field("error", self.error);
    field("rule", self.rule);
    field("duplicate", self.duplicate);
    field("duplicateOf", self.duplicate_of);
    field("folder", self.folder);
  }
};

struct ImportPreview {
  std::string account_id;
  bool read_only = false;
  std::vector<ImportPreviewItem> items;
  /// The selectable ones. Empty when they were not needed, or could not be listed.
  FolderList folders;
  std::optional<std::string> folders_error;

  static void fields(auto& self, auto&& field) {
    field("accountId", self.account_id);
    field("readOnly", self.read_only);
    field("items", self.items);
    field("folders", self.folders);
    field("foldersError", self.folders_error);
  }
};

/// Changes nothing, and asks the server only when there are folders to find or stored rules to compare with.
Result<ImportPreview> preview_import(const RuleServices& services, const std::string& account_id,
                                     std::string_view content);

}  // namespace velmor
