/*
 * Decides by window label and fixed lists which commands a window may call. The main label must
 * match whole, a compose label by its prefix; a window with neither label is refused even the
 * shared commands.
 */
#include "commands/permissions.hpp"

#include <algorithm>
#include <span>

#include <fmt/core.h>

#include "commands/permission_table.hpp"

namespace velmor {

bool is_allowed(std::string_view window, std::string_view command) {
  const auto is_in = [&](std::span<const std::string_view> list) {
    return std::ranges::find(list, command) != list.end();
  };
  if (window == kMainWindowLabel) return is_in(kMainWindowCommands) || is_in(kSharedCommands);
  return is_compose_window(window) && (is_in(kComposeWindowCommands) || is_in(kSharedCommands));
}

Answer not_allowed(std::string_view command) {
  return refuse_call(fmt::format("Command {} not allowed by ACL", command));
}

}  // namespace velmor
