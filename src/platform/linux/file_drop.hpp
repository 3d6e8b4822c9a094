#pragma once

#include <functional>
#include <string>

#include <gtk/gtk.h>

#include "platform/linux/glib.hpp"

namespace velmor::platform {

/// Carries the files that the user drags from another program to the page. WebKitGTK shows a page only their
/// addresses, since it cannot tell them from addresses that a page made up; here the program's own drags are left out.
class FileDrop {
 public:
  /// Takes the name of a DOM drag event, and the files as a JSON list of {name, type, size, data}. `data` is base64, or
  /// null for what is too large to attach or cannot be read.
  using Report = std::function<void(const std::string& event, const std::string& files)>;

  FileDrop(GtkWidget* view, Report report);
  FileDrop(const FileDrop&) = delete;
  FileDrop& operator=(const FileDrop&) = delete;
  ~FileDrop() { g_signal_handlers_disconnect_by_data(view_.get(), this); }

 private:
  // These two tell whether the drag is one of files.
  bool on_motion(GdkDragContext* drag, guint time);
  bool on_drop(GdkDragContext* drag, guint time);
  void on_leave();
  void on_data(GdkDragContext* drag, const GtkSelectionData* data, guint time);

  const Object<GtkWidget> view_;
  const Report report_;
  bool hovering_ = false;
};

}  // namespace velmor::platform
