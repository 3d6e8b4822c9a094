#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "engine/folders/mail_folder.hpp"

/// Changes to an account's folder tree, with what hangs on a folder: its cache, and the rules that file mail in it.
/// Each is checked against a fresh folder list and sent once. All are refused in consultation mode.
namespace velmor {

struct Engine;

struct FolderChangeResult {
  /// None after a deletion.
  std::optional<std::string> path;
  /// As the server lists them afterwards.
  FolderList folders;
  std::size_t rules_updated = 0;
  std::optional<std::string> warning;

  static void fields(auto& self, auto&& field) {
    field("path", self.path);
    field("folders", self.folders);
    field("rulesUpdated", self.rules_updated);
    field("warning", self.warning);
  }
};

/// What the user is shown before deleting a folder.
struct FolderDetails {
  std::string path;
  std::string label;
  std::uint32_t messages = 0;
  /// Their labels, at any depth.
  std::vector<std::string> subfolders;
  /// The names of the rules that move mail into the folder or below it.
  std::vector<std::string> rules;
  /// Why a deletion would be refused.
  std::optional<std::string> blocked;

  static void fields(auto& self, auto&& field) {
    field("path", self.path);
    field("label", self.label);
    field("messages", self.messages);
    field("subfolders", self.subfolders);
    field("rules", self.rules);
    field("blocked", self.blocked);
  }
};

Result<FolderChangeResult> create_folder(Engine& engine, const std::string& account_id,
                                         const std::optional<std::string>& parent, std::string_view name);
Result<FolderChangeResult> rename_folder(Engine& engine, const std::string& account_id, const std::string& path,
                                         std::string_view name);
Result<FolderChangeResult> delete_folder(Engine& engine, const std::string& account_id, const std::string& path,
                                         std::uint32_t confirmed_messages);

Result<FolderDetails> describe_folder(Engine& engine, const std::string& account_id, const std::string& path);

}  // namespace velmor
