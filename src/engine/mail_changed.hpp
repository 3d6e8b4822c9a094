#pragma once

#include <string>

namespace velmor {

struct Engine;

/// What follows a change that a watcher saw in an account's inbox. It starts a task, and returns at once.
void mail_changed_callback(Engine& engine, const std::string& account_id);

}  // namespace velmor
