/*
 * Carries out the window and event commands that pages send. run checks the permission, finds the
 * handler by the command's key and calls it; handlers that need arguments decode them from JSON,
 * and a success answers with JSON null. listen, unlisten, forget_listeners and request_close share
 * close_listeners_, which settles whether a close request is sent to the page or destroys its
 * window.
 */
#include "app/host_commands.hpp"

#include <cstdint>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "base/identity.hpp"
#include "base/json.hpp"
#include "commands/permissions.hpp"
#include "engine/window_chrome.hpp"

namespace velmor {
namespace {

using platform::PageCall;
using platform::WindowHost;

constexpr std::string_view kCloseRequested = "window-close-requested";
constexpr const char* kNothing = "null";

// Shared by listen, unlisten and emit. The payload starts as the JSON text null, so an event
// emitted without one still carries valid JSON.
struct EventArguments {
  std::string event;
  json::Text payload{kNothing};

  static void fields(auto& self, auto&& field) {
    field("event", self.event);
    field("payload", self.payload, json::Presence::Defaulted);
  }
};

// Only the label is required. The initial values stand in for absent fields: a label alone gives
// an 800 by 600 window on "/", titled with the product's name.
struct NewWindow {
  std::string label;
  std::string url = "/";
  std::string title{kProductName};
  std::uint16_t width = 800;
  std::uint16_t height = 600;
  std::uint16_t min_width = 0;
  std::uint16_t min_height = 0;

  static void fields(auto& self, auto&& field) {
    field("label", self.label);
    field("url", self.url, json::Presence::Defaulted);
    field("title", self.title, json::Presence::Defaulted);
    field("width", self.width, json::Presence::Defaulted);
    field("height", self.height, json::Presence::Defaulted);
    field("minWidth", self.min_width, json::Presence::Defaulted);
    field("minHeight", self.min_height, json::Presence::Defaulted);
  }
};

struct NewWindowArguments {
  NewWindow options;

  static void fields(auto& self, auto&& field) { field("options", self.options); }
};

// Rewords a parse error as the command's own refusal, so that a handler can hand it back through
// VELMOR_TRY before it has changed anything.
template <typename Arguments>
Result<Arguments, json::Text> decode(const PageCall& call) {
  return map_error(json::parse<Arguments>(call.arguments), [&](const json::Error& error) {
    return invalid_argument(call.command, "args", error.text).error();
  });
}

}  // namespace

// One body for the operations that need nothing but a window. The label comes from the call
// itself, not from its arguments, so a page reaches only its own window this way.
template <void (WindowHost::*operation)(std::string_view)>
Answer HostCommands::on_own_window(const PageCall& call) {
  (host_.*operation)(call.window);
  return kNothing;
}

Answer HostCommands::run(const PageCall& call) {
  // Built on the first call and kept. A new command needs its entry here and must also pass
  // is_allowed.
  static const std::map<std::string_view, Answer (HostCommands::*)(const PageCall&)> commands{
      {"plugin:event|emit", &HostCommands::emit},
      {"plugin:event|listen", &HostCommands::listen},
      {"plugin:event|unlisten", &HostCommands::unlisten},
      {"plugin:webview|create_webview_window", &HostCommands::create_webview_window},
      {"plugin:window|close", &HostCommands::close},
      {"plugin:window|destroy", &HostCommands::on_own_window<&WindowHost::destroy_window>},
      {"plugin:window|internal_toggle_maximize", &HostCommands::on_own_window<&WindowHost::toggle_maximized>},
      {"plugin:window|set_focus", &HostCommands::on_own_window<&WindowHost::bring_forward>},
      {"plugin:window|start_dragging", &HostCommands::on_own_window<&WindowHost::start_dragging>},
  };
  // Comes before the lookup, so a window without the permission gets the same refusal whether or
  // not the command exists.
  if (!is_allowed(call.window, call.command)) return not_allowed(call.command);
  const auto found = commands.find(call.command);
  if (found == commands.end()) return refuse_call(fmt::format("Command {} not found", call.command));
  return (this->*found->second)(call);
}

// The count of listeners does not matter here, only whether one is left: after two listens and one
// unlisten the page is still told.
void HostCommands::request_close(std::string_view window) {
  if (close_listeners_.contains(window)) {
    host_.emit_to(window, kCloseRequested, kNothing);
  } else {
    host_.destroy_window(window);
  }
}

// Erases every entry of the label, where unlisten takes out one. Entries left behind would make
// request_close notify a page that is gone instead of destroying a later window of the same label.
void HostCommands::forget_listeners(std::string_view window) { close_listeners_.erase(std::string(window)); }

// Every event goes to every window, whose bridge knows who listens. Only close requests depend on being heard.
Answer HostCommands::listen(const PageCall& call) {
  VELMOR_TRY(const auto arguments, decode<EventArguments>(call));
  if (arguments.event == kCloseRequested) close_listeners_.insert(call.window);
  return kNothing;
}

Answer HostCommands::unlisten(const PageCall& call) {
  VELMOR_TRY(const auto arguments, decode<EventArguments>(call));
  // extract removes a single entry, and does nothing if there is none; erase with the label would
  // drop the page's other listeners too.
  if (arguments.event == kCloseRequested) close_listeners_.extract(call.window);
  return kNothing;
}

Answer HostCommands::emit(const PageCall& call) {
  VELMOR_TRY(auto arguments, decode<EventArguments>(call));
  host_.emit(arguments.event, std::move(arguments.payload.json));
  return kNothing;
}

Answer HostCommands::create_webview_window(const PageCall& call) {
  VELMOR_TRY(const auto arguments, decode<NewWindowArguments>(call));
  const NewWindow& window = arguments.options;
  if (!window.url.starts_with('/')) return refuse_call("a window can show only the program's own pages");
  // The colours are read again for each window, so it takes those saved at that moment.
  const bool created = host_.create_window({.label = window.label,
                                            .title = window.title,
                                            .page = window.url,
                                            .size = {window.width, window.height},
                                            .minimum_size = {window.min_width, window.min_height},
                                            .colours = *parse_chrome(load_window_chrome(data_root_))});
  if (!created) return refuse_call(fmt::format("a window with label `{}` already exists", window.label));
  return kNothing;
}

Answer HostCommands::close(const PageCall& call) {
  request_close(call.window);
  return kNothing;
}

}  // namespace velmor
