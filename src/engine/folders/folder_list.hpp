#pragma once

#include <string_view>

#include "base/result.hpp"
#include "engine/folders/mail_folder.hpp"
#include "engine/imap/session_pool.hpp"

namespace velmor {

/// One step, which leaves the selected folder as it is. The namespaces are asked on the session's first listing.
Result<FolderList> imap_list_folders(ImapSession& session);

/// Asks the server every time.
Result<FolderList> list_folders(SessionPool& pool, std::string_view account_id);

}  // namespace velmor
