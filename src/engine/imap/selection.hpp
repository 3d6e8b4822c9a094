#pragma once

#include <string_view>

#include "base/result.hpp"
#include "engine/imap/step.hpp"

/// Opening a folder in order to change it, and what it then allows.
namespace velmor {

/// A refusal is `server_refused`, with the server's words.
Result<SelectedFolder> imap_select(const ImapStep& step, std::string_view path);

/// `folder_read_only` for a folder that was opened read-only, where servers answer OK to a STORE and keep nothing.
Result<> ensure_writable_folder(const SelectedFolder& folder);

/// Whether the folder stores this flag or keyword.
bool permanent_flags_allow(const SelectedFolder& folder, std::string_view flag);
/// Whether the folder stores keywords that it has never seen.
bool permanent_flags_allow_custom(const SelectedFolder& folder);

}  // namespace velmor
