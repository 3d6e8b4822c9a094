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
  const auto step = with_imap_timeout(session);
  VELMOR_TRY(const auto namespaces, or_engine_error(step.namespaces()));
  VELMOR_CHECK(or_engine_error(step.run(R"(LIST "" *)", {}, imap::on<imap::ListResponse>(keep))));
  return build_folder_list(mailboxes, namespaces);
}

Result<FolderList> list_folders(SessionPool& pool, std::string_view account_id) {
  return pool.with_imap_session(account_id, imap_list_folders);
}

}  // namespace velmor
