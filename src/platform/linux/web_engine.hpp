#pragma once

#include <functional>
#include <string_view>

#include <webkit2/webkit2.h>

#include "platform/linux/glib.hpp"
#include "platform/linux/scheme_request.hpp"
#include "platform/native.hpp"

namespace velmor::platform {

/// What all windows share of WebKit: its settings, the local storage, and the two schemes. Pages and their assets come
/// from "app:"; "ipc:" carries their calls. Each view has a sandboxed process of its own, so that a message that hangs
/// the main window takes no text being written with it.
class WebEngine {
 public:
  struct Handlers {
    std::function<Asset(std::string_view path)> asset;
    /// Given only requests that come from the program's own pages.
    std::function<void(std::string command, SchemeRequest)> call;
  };

  WebEngine(const UserFolders& folders, Handlers handlers);
  WebEngine(const WebEngine&) = delete;
  WebEngine& operator=(const WebEngine&) = delete;

  /// A confined view, with the bridge in its top frame. Its reference is floating, as a new widget's is.
  WebKitWebView* create_view(std::string_view label);

 private:
  void register_schemes();
  void serve_asset(const SchemeRequest& request) const;
  void serve_call(SchemeRequest request) const;
  void allow_automation();

  Handlers handlers_;
  Object<WebKitWebContext> context_;
  Object<WebKitSettings> settings_;
  /// The view that a WebDriver client is given when it connects.
  Object<WebKitWebView> automated_view_;
};

}  // namespace velmor::platform
