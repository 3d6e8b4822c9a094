#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "engine/folders/mail_folder.hpp"
#include "engine/imap/session.hpp"

namespace velmor {

/// The folder that plays the role. An account that has no Sent, Trash or Archive folder gets one at its first use, as
/// other mail programs do, since many servers give a new user only INBOX: it is created directly under the personal
/// namespace, and `folders` is listed again. Callers see to it that the account may be changed. Without one, and for
/// the other roles, fails with `not_found`; fails with `server_refused`, naming the folder, only when the server will
/// not make it.
Result<MailFolder> imap_role_folder(ImapSession& session, FolderList& folders, FolderRole role);

/// Where a missing folder of the role would be made; none for a role whose folder is never made.
std::optional<std::string> new_role_folder_path(const FolderList& folders, FolderRole role);

}  // namespace velmor
