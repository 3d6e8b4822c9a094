#pragma once

#include <string_view>

#include "base/result.hpp"
#include "commands/command.hpp"

namespace velmor {

constexpr std::string_view kMainWindowLabel = "main";

constexpr bool is_compose_window(std::string_view label) { return label.starts_with("compose-"); }

/// Whether the window may call the command: one of the core's, or one of the host's ("plugin:…").
bool is_allowed(std::string_view window, std::string_view command);

/// The answer to a call that `is_allowed` refuses.
Answer not_allowed(std::string_view command);

}  // namespace velmor
