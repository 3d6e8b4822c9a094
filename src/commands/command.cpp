/*
 * Looks commands up by name and builds the failures of calls that cannot run, which all end in
 * `refuse_call`, where the reason is written as a JSON string.
 */
#include "commands/command.hpp"

#include <fmt/core.h>

namespace velmor {

Answer refuse_call(std::string_view reason) { return fail(json::Text{json::write(reason)}); }

// The pointer stays valid as commands are added, since a `std::map` does not move its elements.
const Command* CommandTable::find(std::string_view name) const {
  const auto found = commands_.find(name);
  return found == commands_.end() ? nullptr : &found->second;
}

Answer invalid_argument(std::string_view command, std::string_view key, std::string_view reason) {
  return refuse_call(fmt::format("invalid args `{}` for command `{}`: {}", key, command, reason));
}

Answer missing_argument(std::string_view command, std::string_view key) {
  return invalid_argument(command, key, fmt::format("command {} missing required key {}", command, key));
}

}  // namespace velmor
