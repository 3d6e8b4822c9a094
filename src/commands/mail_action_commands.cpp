/*
 * Changes messages that are already in a folder: their flags, their keywords and their place. Each
 * command names the account, the folder and the messages by UID, and passes them to the engine's
 * mail actions. They run as tasks, and the permission lists give them to the main window alone.
 */
#include <string>
#include <string_view>
#include <utility>

#include "commands/areas.hpp"
#include "engine/engine.hpp"

namespace velmor {
namespace {

// One message takes another engine call than a list does: `store_message_flag` here,
// `set_message_flag` below. The flag and its wanted state travel together as one braced value.
Result<> mail_set_flag(const Call& call, std::string_view account_id, std::string_view folder, Uid uid, MailFlag flag,
                       bool value) {
  return call.engine.mail_actions.store_message_flag(account_id, folder, uid, {flag, value});
}

Result<> mail_set_flags(const Call& call, std::string_view account_id, std::string_view folder, const UidList& uids,
                        MailFlag flag, bool value) {
  return call.engine.mail_actions.set_message_flag(account_id, folder, uids, {flag, value});
}

Result<> mail_set_keyword(const Call& call, std::string_view account_id, std::string_view folder, const UidList& uids,
                          std::string keyword, bool value) {
  return call.engine.mail_actions.set_message_keyword(account_id, folder, uids, {std::move(keyword), value});
}

// The list is taken by value, unlike in the flag commands, because it is handed over to the
// engine.
Result<MoveOutcome> mail_move(const Call& call, std::string_view account_id, std::string_view folder, UidList uids,
                              const MoveTarget& target) {
  return call.engine.mail_actions.move_messages(account_id, folder, std::move(uids), target);
}

}  // namespace

void add_mail_action_commands(CommandTable& table) {
  table.add("mail_set_flag", Mode::Async, mail_set_flag, "accountId", "folder", "uid", "flag", "value");
  table.add("mail_set_flags", Mode::Async, mail_set_flags, "accountId", "folder", "uids", "flag", "value");
  table.add("mail_set_keyword", Mode::Async, mail_set_keyword, "accountId", "folder", "uids", "keyword", "value");
  table.add("mail_move", Mode::Async, mail_move, "accountId", "folder", "uids", "target");
}

}  // namespace velmor
