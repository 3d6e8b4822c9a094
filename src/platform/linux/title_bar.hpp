#pragma once

#include <string>

#include <gtk/gtk.h>

#include "platform/desktop.hpp"
#include "platform/linux/glib.hpp"

namespace velmor::platform {

/// Gives a window a title bar drawn by the program, since no window manager takes colours for its own.
class TitleBar {
 public:
  TitleBar(GtkWindow* window, const std::string& title, const TitleBarColours& colours);
  TitleBar(const TitleBar&) = delete;
  TitleBar& operator=(const TitleBar&) = delete;
  ~TitleBar();

  /// Colours the bar, the border, and the background behind the page.
  void set_colours(const TitleBarColours& colours);

 private:
  /// Style sheets belong to the whole screen: this name ties one to its window.
  std::string style_name_;
  Object<GtkCssProvider> style_{gtk_css_provider_new()};
};

}  // namespace velmor::platform
