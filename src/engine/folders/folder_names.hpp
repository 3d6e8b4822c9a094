#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "engine/folders/mail_folder.hpp"

/// Pure rules on folder names and paths. A name is the user's text; a path is the server's, in modified UTF-7.
namespace velmor {

/// 1 to 10 levels, each not blank, of at most 200 characters, without control character or wildcard.
bool are_valid_folder_segments(std::span<const std::string> segments);

/// The trimmed name, or the reason why it cannot name a folder.
Result<std::string> validate_folder_name(std::string_view name, std::string_view delimiter);

/// The account's delimiter: that of the personal namespace, else the first that a folder has, else "/".
std::string folder_delimiter(const FolderList& folders);
/// The folder's own delimiter, else the account's.
std::string folder_delimiter(const FolderList& folders, const MailFolder& folder);

/// The path of a new folder, from its levels, under the prefix of the personal namespace. A server that does not name
/// its namespaces gets one below INBOX when it keeps every folder there.
Result<std::string> import_folder_path(const FolderList& folders, std::span<const std::string> segments);
/// The path of a new folder; a null parent stands for the top level.
Result<std::string> child_folder_path(const FolderList& folders, const MailFolder* parent, const std::string& name);
/// The folder keeps its parent.
std::string renamed_folder_path(const MailFolder& folder, std::string_view name);

EngineError folder_exists();
EngineError folder_missing();

/// What a row of the list may be asked to be, which a row without a mailbox behind it (`MailFolder::unlisted`) is not.
enum class MailboxUse { Parent, Changed, Destination, RuleFolder };

/// Fails with `invalid_configuration`, naming the row, when no mailbox stands behind it.
Result<> ensure_mailbox(const MailFolder& folder, MailboxUse use);
/// The same for the row of that path, if there is one.
Result<> ensure_mailbox(const FolderList& folders, std::string_view path, MailboxUse use);

/// The mailbox of that path, for that use. Fails with `folder_missing` when there is none, and as `ensure_mailbox`.
Result<MailFolder> find_folder(const FolderList& folders, std::string_view path, MailboxUse use);
bool is_system_folder(const MailFolder& folder);
/// At any depth, in the list's order.
FolderList subfolders_of(const FolderList& folders, const MailFolder& folder);
bool is_folder_or_below(std::string_view path, std::string_view base, std::string_view delimiter);

/// `folder_exists` when a folder other than `excluded` has that path, whatever its ASCII case.
Result<> check_sibling_name(const FolderList& folders, std::string_view path,
                            std::optional<std::string_view> excluded = std::nullopt);

}  // namespace velmor
