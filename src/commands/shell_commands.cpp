/*
 * Serves the windows themselves: the account list, a short engine status, journal lines from the
 * page, title bar colours and the cancelling of a quit. All of it is synchronous, so a handler
 * must stay short, as the caller waits for it.
 */
#include "base/identity.hpp"
#include "commands/areas.hpp"
#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/window_chrome.hpp"

namespace velmor {
namespace {

struct EngineStatus {
  std::string_view version;
  std::size_t accounts = 0;

  static void fields(auto& self, auto&& field) {
    field("version", self.version);
    field("accounts", self.accounts);
  }
};

Result<AccountList> accounts_list(const Call& call) { return call.engine.accounts.accounts_snapshot(); }

Result<EngineStatus> engine_status(const Call& call) {
  VELMOR_TRY(const auto accounts, call.engine.accounts.accounts_snapshot());
  return EngineStatus{kVersion, accounts.size()};
}

// A name that is neither `info` nor `error` becomes a warning, so a line with an unknown level is
// still written. Case counts: `Error` gives `Warn`.
Level level_named(std::string_view name) {
  if (name == "info") return Level::Info;
  return name == "error" ? Level::Error : Level::Warn;
}

void journal_write(const Call& call, std::string_view level, std::string_view scope, std::string_view message) {
  call.engine.journal.write_journal_line(level_named(level), scope, message);
}

Result<> window_chrome_set(const Call& call, const std::string& caption, const std::string& text) {
  const Chrome chrome{caption, text};
  const auto colours = parse_chrome(chrome);
  // Both colours are parsed before anything is touched, so a bad one changes neither the window
  // nor the saved chrome.
  if (!colours) return fail(invalid_configuration("Couleur invalide."));
  // The colours are set on the calling window, but saved under the data root with no window label,
  // so the last call decides what is stored.
  call.engine.desktop.set_title_bar_colours(call.window, *colours);
  save_window_chrome(call.engine.data_root, chrome);
  return {};
}

void app_quit_cancel(const Call& call) { call.engine.quit_state = false; }

}  // namespace

void add_shell_commands(CommandTable& table) {
  table.add("accounts_list", Mode::Sync, accounts_list);
  table.add("engine_status", Mode::Sync, engine_status);
  table.add("journal_write", Mode::Sync, journal_write, "level", "scope", "message");
  table.add("window_chrome_set", Mode::Sync, window_chrome_set, "caption", "text");
  table.add("app_quit_cancel", Mode::Sync, app_quit_cancel);
}

}  // namespace velmor
