#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "platform/desktop.hpp"

namespace velmor::platform {

/// Logical pixels, without the title bar and the frame.
struct Size {
  int width = 0;
  int height = 0;
};

struct WindowOptions {
  std::string label;
  std::string title;
  /// The page's path and query on the program's own origin. It begins with "/".
  std::string page;
  Size size;
  Size minimum_size;
  /// The caption colour is also the window's background until the page paints.
  TitleBarColours colours;
};

struct Asset {
  std::string content;
  std::string content_type;
  /// The Content-Security-Policy of a page; empty for anything else.
  std::string policy;
};

/// A command invoked by one of the program's own pages. Calls from any other origin never get this far.
struct PageCall {
  enum class Outcome { Success, Failure };

  std::string window;
  std::string command;
  /// As the page sent them: nothing has checked that they are JSON.
  std::string arguments;
  /// These two may be called from any thread, and do nothing once the window has gone. What they are given is JSON,
  /// and reaches the page in the order of the calls.
  std::function<void(Outcome, std::string value)> answer;
  std::function<void(std::string_view channel, std::string message)> progress;
};

enum class PageLoad { Started, Finished };

/// What the program hears from its host, always on the windows' thread.
class HostListener {
 public:
  virtual ~HostListener() = default;

  /// Comes first, once, and only in the first instance of the program. A failure ends `WindowHost::run`.
  virtual Result<void, std::string> setup_app() = 0;
  virtual void on_second_instance() = 0;
  /// The user chose "Quit" in the desktop's own menus.
  virtual void on_quit_request() = 0;
  /// The last window has gone, or the system asks the process to end. Nothing ends until `WindowHost::exit`.
  virtual void on_exit_request() = 0;

  virtual Asset on_asset_request(std::string_view path) = 0;
  virtual void on_call(PageCall call) = 0;
  virtual void on_page_load(std::string_view window, PageLoad stage) = 0;
  /// The user wants the window closed. It stays until `WindowHost::destroy_window`.
  virtual void on_close_request(std::string_view window) = 0;
  virtual void on_window_destroyed(std::string_view window) = 0;
};

/// Runs web pages in windows. Its pages come only from the listener's assets, and can go nowhere else.
/// The operations added here belong to the windows' thread, unless they say otherwise; an unknown label does nothing.
class WindowHost : public Desktop {
 public:
  /// Runs the event loop on the calling thread, which becomes the windows' thread, until `exit`.
  /// When the program runs already, tells that instance and returns at once.
  virtual Result<void, std::string> run(HostListener& listener) = 0;
  /// From any thread.
  virtual void exit() = 0;

  /// Shows a new window, centred and focused. False when its label is taken.
  virtual bool create_window(const WindowOptions& options) = 0;
  virtual void destroy_window(std::string_view window) = 0;
  [[nodiscard]] virtual std::vector<std::string> window_labels() const = 0;

  /// Unminimises the window, shows it and gives it the keyboard focus.
  virtual void bring_forward(std::string_view window) = 0;
  /// Lets the window follow the pointer until its button is released.
  virtual void start_dragging(std::string_view window) = 0;
  virtual void toggle_maximized(std::string_view window) = 0;
  /// Like `emit`, to one window.
  virtual void emit_to(std::string_view window, std::string_view event, std::string payload_json) = 0;
};

}  // namespace velmor::platform
