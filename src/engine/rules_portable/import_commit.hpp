#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"
#include "engine/rules/rule.hpp"
#include "engine/rules/rule_services.hpp"

/// Storing the rules that the user picked from a portable file.
namespace velmor {

struct ImportSelection {
  /// The rule's place in the file, from 0.
  std::size_t index = 0;
  /// The path of the existing folder that the rule is to move mail to.
  std::optional<std::string> folder;
  /// Use the folder that the file names instead, and create it if need be.
  bool create_folder = false;

  static void fields(auto& self, auto&& field) {
    field("index", self.index);
    field("folder", self.folder);
    field("createFolder", self.create_folder, json::Presence::Defaulted);
  }
};

struct ImportResult {
  /// The names under which the rules were stored.
  std::vector<std::string> imported;
  std::vector<std::string> folders_created;
  /// One for each selection that gave no rule.
  std::vector<std::string> errors;
  RuleList rules;

  static void fields(auto& self, auto&& field) {
    field("imported", self.imported);
    field("foldersCreated", self.folders_created);
    field("errors", self.errors);
    field("rules", self.rules);
  }
};

/// Adds the rules disabled, bound to the account, and under names that no other rule has. A selection that fails does
/// not stop the others. Folders that were created stay, even when the rules then cannot be saved.
Result<ImportResult> commit_import(const RuleServices& services, const std::string& account_id,
                                   std::string_view content, std::span<const ImportSelection> selections);

}  // namespace velmor
