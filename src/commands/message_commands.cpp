/*
 * Shows one message and opens one of its attachments. Both commands fetch the message through the
 * IMAP pool by account, folder and UID, and a failed fetch ends them there.
 */
#include "commands/areas.hpp"
#include "engine/engine.hpp"
#include "engine/imap/message_fetch.hpp"
#include "engine/message/message_view.hpp"
#include "engine/message/open_attachment.hpp"

namespace velmor {
namespace {

Result<MessageView> mail_message(const Call& call, std::string_view account_id, std::string_view folder, Uid uid,
                                 std::optional<bool> remote_images) {
  VELMOR_TRY(const auto fetched, fetch_message(call.engine.imap_pool, account_id, folder, uid));
  // An absent `remoteImages` counts as false. The view is then built with no image network at all,
  // so remote images need an explicit true.
  if (!remote_images.value_or(false)) return build_message_view(uid, fetched, std::nullopt);
  return build_message_view(uid, fetched, public_image_network(call.engine.tls_config, call.engine.tasks.stop_token()));
}

Result<OpenedAttachment> mail_open_attachment(const Call& call, std::string_view account_id, std::string_view folder,
                                              Uid uid, std::size_t index) {
  // The message is fetched anew, since nothing is kept here from showing it; `index` picks the
  // attachment out of its raw text.
  VELMOR_TRY(const auto fetched, fetch_message(call.engine.imap_pool, account_id, folder, uid));
  return open_attachment(call.engine.desktop, fetched.raw, index);
}

}  // namespace

void add_message_commands(CommandTable& table) {
  table.add("mail_message", Mode::Async, mail_message, "accountId", "folder", "uid", "remoteImages");
  table.add("mail_open_attachment", Mode::Async, mail_open_attachment, "accountId", "folder", "uid", "index");
}

}  // namespace velmor
