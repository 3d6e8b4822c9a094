#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "commands/command.hpp"
#include "platform/window_host.hpp"

namespace velmor {

/// The commands that act on windows and events, not on the engine: those whose key begins with "plugin:".
/// For the windows' thread only.
class HostCommands {
 public:
  /// New windows take the title-bar colours saved under `data_root`.
  HostCommands(platform::WindowHost& host, std::filesystem::path data_root)
      : host_(host), data_root_(std::move(data_root)) {}

  static bool handles(std::string_view command) { return command.starts_with("plugin:"); }

  /// Checks the window's permission first.
  Answer run(const platform::PageCall& call);

  /// Destroys the window, unless its page listens to "window-close-requested": the page is then told, and decides.
  void request_close(std::string_view window);

  /// The window's page has gone, and its listeners with it.
  void forget_listeners(std::string_view window);

 private:
  Answer listen(const platform::PageCall& call);
  Answer unlisten(const platform::PageCall& call);
  Answer emit(const platform::PageCall& call);
  Answer create_webview_window(const platform::PageCall& call);
  Answer close(const platform::PageCall& call);
  template <void (platform::WindowHost::*operation)(std::string_view)>
  Answer on_own_window(const platform::PageCall& call);

  platform::WindowHost& host_;
  const std::filesystem::path data_root_;
  /// A window's label, once for each of its listeners to close requests.
  std::multiset<std::string, std::less<>> close_listeners_;
};

}  // namespace velmor
