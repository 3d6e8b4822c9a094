/*
 * Builds the command table once and takes each window call through it: permission first, then
 * lookup, then parsing of the arguments and the run. A refusal in the first two steps is answered
 * on the calling thread, before a task exists. Arguments that don't parse are found inside the
 * run, so for an asynchronous command on its task.
 */
#include "commands/dispatcher.hpp"

#include <utility>

#include <fmt/core.h>

#include "commands/areas.hpp"
#include "commands/permissions.hpp"
#include "engine/engine.hpp"

namespace velmor {
namespace {

CommandTable all_commands() {
  CommandTable table;
  add_dav_commands(table);
  add_shell_commands(table);
  add_account_commands(table);
  add_draft_commands(table);
  add_send_commands(table);
  add_folder_commands(table);
  add_mail_action_commands(table);
  add_mail_list_commands(table);
  add_message_commands(table);
  add_watch_commands(table);
  add_rules_commands(table);
  add_rule_job_commands(table);
  add_portable_rules_commands(table);
  return table;
}

Answer run(Engine& engine, const Command& command, Invocation& invocation) {
  // The text goes once it is parsed: it may hold an attachment.
  const auto arguments = json::Document::parse(std::exchange(invocation.arguments, {}));
  if (!arguments) return invalid_argument(invocation.command, "args", arguments.error().text);
  return command.run(Call{engine, invocation.window, invocation.progress}, arguments->root());
}

}  // namespace

Dispatcher::Dispatcher(Engine& engine) : engine_(engine), table_(all_commands()) {}

void Dispatcher::invoke_handler(Invocation invocation) const {
  if (!is_allowed(invocation.window, invocation.command)) return invocation.answer(not_allowed(invocation.command));
  const Command* command = table_.find(invocation.command);
  // Only a name that the permission lists hold and the table lacks gets here; an unlisted one was
  // refused above, whether it exists or not.
  if (command == nullptr) {
    return invocation.answer(refuse_call(fmt::format("Command {} not found", invocation.command)));
  }

  // The command is copied, since a task may outlive the dispatcher.
  auto task = [&engine = engine_, command = *command, invocation = std::move(invocation)]() mutable {
    // The task owns its invocation but refers to the engine, which must outlive it.
    invocation.answer(run(engine, command, invocation));
  };
  command->mode == Mode::Sync ? task() : engine_.tasks.spawn(std::move(task));
}

}  // namespace velmor
