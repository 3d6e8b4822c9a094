/*
 * Sets the mode of the mail watch, restarts it and reports its state. All three forward to the
 * engine's watch object.
 */
#include <vector>

#include "commands/areas.hpp"
#include "engine/engine.hpp"

namespace velmor {
namespace {

Result<> mail_watch_configure(const Call& call, WatchMode mode) { return call.engine.mail_watch.configure(mode); }

Result<> mail_watch_restart(const Call& call) { return call.engine.mail_watch.restart_watch(); }

std::vector<WatchStatus> mail_watch_status(const Call& call) { return call.engine.mail_watch.statuses(); }

}  // namespace

void add_watch_commands(CommandTable& table) {
  table.add("mail_watch_configure", Mode::Async, mail_watch_configure, "mode");
  table.add("mail_watch_restart", Mode::Async, mail_watch_restart);
  // Answers at once, while configuring and restarting run as tasks.
  table.add("mail_watch_status", Mode::Sync, mail_watch_status);
}

}  // namespace velmor
