#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/linux/file_drop.hpp"
#include "platform/linux/scheme_request.hpp"
#include "platform/linux/title_bar.hpp"
#include "platform/window_host.hpp"

namespace velmor::platform {

/// One window and the page that fills it, on show from construction to destruction. For the windows' thread only.
class WebWindow {
 public:
  using CallId = std::uint64_t;

  WebWindow(GtkApplication* application, WebKitWebView* view, const WindowOptions& options, HostListener& listener);
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;
  ~WebWindow();

  [[nodiscard]] GtkWindow* frame() const { return frame_; }
  [[nodiscard]] bool shows(const WebKitWebView* view) const { return view == view_; }

  void set_colours(const TitleBarColours& colours) { title_bar_.set_colours(colours); }
  void bring_forward();
  void start_dragging();
  void toggle_maximized();

  void send_event(const std::string& event, const std::string& payload) { deliver("event", event, payload); }
  void send_progress(const std::string& channel, const std::string& message) { deliver("progress", channel, message); }

  /// Keeps a call's request until `answer`. It is kept here because no other thread may so much as release it.
  void await_answer(CallId call, SchemeRequest request);
  void answer(CallId call, PageCall::Outcome outcome, std::string value);

 private:
  void connect_signals();
  void on_load_changed(WebKitLoadEvent event);
  void on_title_changed();
  void on_page_crashed();
  void deliver(const char* kind, const std::string& name, const std::string& json);

  const std::string label_;
  HostListener& listener_;
  GtkWindow* const frame_;
  WebKitWebView* const view_;
  TitleBar title_bar_;
  FileDrop file_drop_;
  std::map<CallId, SchemeRequest> unanswered_;
  bool page_loaded_ = false;
};

}  // namespace velmor::platform
