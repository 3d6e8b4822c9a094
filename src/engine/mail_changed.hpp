#pragma once

#include <string>

#include "engine/watch/account_watcher.hpp"

namespace velmor {

struct Engine;

/// What follows a change that a watcher saw in an account's inbox. It starts a task, and returns at once.
void mail_changed_callback(Engine& engine, const std::string& account_id, MailNews news);

}  // namespace velmor
