#include "engine/folders/folder_list.hpp"

#include <algorithm>
#include <vector>

#include "engine/imap/step.hpp"

namespace velmor {
namespace {

/// Whether a namespace of other users' or shared folders has none of its folders in the list: some servers leave
/// such a namespace out of "*" and list it only when asked by its prefix.
bool is_unreached(const Namespace& space, const std::vector<ListedMailbox>& mailboxes) {
  if (space.kind == NamespaceKind::Personal || space.prefix.empty()) return false;
  return std::ranges::none_of(mailboxes,
                              [&](const ListedMailbox& mailbox) { return namespace_holds(space, mailbox.name); });
}

}  // namespace

Result<FolderList> imap_list_folders(ImapSession& session) {
  std::vector<ListedMailbox> mailboxes;
  const auto keep = imap::on<imap::ListResponse>([&](const imap::ListResponse& response) {
    mailboxes.push_back({.attributes = {response.attributes.begin(), response.attributes.end()},
                         .delimiter = std::optional<std::string>(response.delimiter),
                         .name = std::string(response.name)});
  });
  const auto step = with_imap_timeout(session);
  VELMOR_TRY(const auto namespaces, or_engine_error(step.namespaces()));
  VELMOR_CHECK(or_engine_error(step.run(R"(LIST "" *)", {}, keep)));
  for (const Namespace& space : namespaces) {
    if (!is_unreached(space, mailboxes)) continue;
    // A server that will not list a namespace by its prefix still gave the rest of the list.
    const auto listed = step.run(R"(LIST "")", {space.prefix + "*"}, keep);
    if (!listed && !std::holds_alternative<ImapRefusal>(listed.error())) return fail(map_imap_error(listed.error()));
  }
  return build_folder_list(mailboxes, namespaces);
}

Result<FolderList> list_folders(SessionPool& pool, std::string_view account_id) {
  return pool.with_imap_session(account_id, imap_list_folders);
}

}  // namespace velmor
