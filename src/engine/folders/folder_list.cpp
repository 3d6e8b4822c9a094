#include "engine/folders/folder_list.hpp"

#include <vector>

#include "engine/imap/step.hpp"

namespace velmor {

Result<FolderList> imap_list_folders(ImapSession& session) {
  std::vector<ListedMailbox> mailboxes;
  const auto keep = [&](const imap::ListResponse& response) {
    mailboxes.push_back({.attributes = {response.attributes.begin(), response.attributes.end()},
                         .delimiter = std::optional<std::string>(response.delimiter),
                         .name = std::string(response.name)});
  };
  VELMOR_CHECK(or_engine_error(with_imap_timeout(session).run(R"(LIST "" *)", {}, imap::on<imap::ListResponse>(keep))));
  return build_folder_list(mailboxes);
}

Result<FolderList> list_folders(SessionPool& pool, std::string_view account_id) {
  return pool.with_imap_session(account_id, imap_list_folders);
}

}  // namespace velmor
