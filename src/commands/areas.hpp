#pragma once

#include "commands/command.hpp"

/// Each area adds its commands from a file of its own. Who may call them is in permission_table.hpp.
namespace velmor {

void add_dav_commands(CommandTable& table);
void add_shell_commands(CommandTable& table);
void add_account_commands(CommandTable& table);
void add_draft_commands(CommandTable& table);
void add_send_commands(CommandTable& table);
void add_folder_commands(CommandTable& table);
void add_mail_action_commands(CommandTable& table);
void add_mail_list_commands(CommandTable& table);
void add_message_commands(CommandTable& table);
void add_watch_commands(CommandTable& table);
void add_rules_commands(CommandTable& table);
void add_rule_job_commands(CommandTable& table);
void add_portable_rules_commands(CommandTable& table);

}  // namespace velmor
