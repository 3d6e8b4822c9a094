#pragma once

#include "commands/command.hpp"

/// Each area adds its commands from a file of its own. Who may call them is in permission_table.hpp.
namespace velmor {

void add_shell_commands(CommandTable& table);

}  // namespace velmor
