#include "platform/linux/web_window.hpp"

#include <functional>
#include <utility>

#include "base/identity.hpp"
#include "platform/linux/page_confinement.hpp"

namespace velmor::platform {
namespace {

GdkRGBA opaque(Colour colour) { return {colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, 1.0}; }

/// Without a compositor, GTK is asked to repaint what another window uncovers, and when the page is drawn through
/// OpenGL it leaves that part blank. A repaint of the whole window is drawn right.
void repaint_as_a_whole(GtkWidget* frame) {
  gdk_window_set_invalidate_handler(gtk_widget_get_window(frame), [](GdkWindow* surface, cairo_region_t* damaged) {
    if (gdk_screen_is_composited(gdk_window_get_screen(surface)) != FALSE) return;
    const cairo_rectangle_int_t whole{0, 0, gdk_window_get_width(surface), gdk_window_get_height(surface)};
    cairo_region_union_rectangle(damaged, &whole);
  });
}

}  // namespace

WebWindow::WebWindow(GtkApplication* application, WebKitWebView* view, const WindowOptions& options,
                     HostListener& listener)
    : label_(options.label),
      listener_(listener),
      frame_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))),
      view_(view),
      title_bar_(frame_, options.title, options.colours),
      file_drop_(GTK_WIDGET(view), std::bind_front(&WebWindow::deliver, this, "drag")) {
  const GdkRGBA background = opaque(options.colours.caption);
  webkit_web_view_set_background_color(view_, &background);
  connect_signals();
  // First, so that the page's process starts while the window is being laid out.
  webkit_web_view_load_uri(view_, (std::string(kPageOrigin) + options.page).c_str());

  gtk_widget_set_size_request(GTK_WIDGET(view_), options.minimum_size.width, options.minimum_size.height);
  gtk_container_add(GTK_CONTAINER(frame_), GTK_WIDGET(view_));
  gtk_window_set_application(frame_, application);
  gtk_window_set_default_size(frame_, options.size.width, options.size.height);
  gtk_window_set_position(frame_, GTK_WIN_POS_CENTER);
  gtk_widget_show_all(GTK_WIDGET(frame_));
  repaint_as_a_whole(GTK_WIDGET(frame_));
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

WebWindow::~WebWindow() {
  for (const auto& [call, request] : unanswered_) request.refuse();
  g_signal_handlers_disconnect_by_data(view_, this);
  gtk_widget_destroy(GTK_WIDGET(frame_));
}

void WebWindow::connect_signals() {
  const auto on_delete = [](GtkWidget*, GdkEvent*, WebWindow* self) -> gboolean {
    // A copy, for the listener may destroy this window.
    self->listener_.on_close_request(std::string(self->label_));
    return GDK_EVENT_STOP;
  };
  const auto on_load = [](WebKitWebView*, WebKitLoadEvent event, WebWindow* self) { self->on_load_changed(event); };
  const auto on_crash = [](WebKitWebView*, WebKitWebProcessTerminationReason, WebWindow* self) {
    self->on_page_crashed();
  };
  const auto on_title = [](WebKitWebView*, GParamSpec*, WebWindow* self) { self->on_title_changed(); };
  // GTK hides a tooltip at a click or a key, but shows it again at the next move of the pointer, over what the control
  // has just opened. The engine turns tooltips back on when the pointer reaches another text, or none.
  const auto on_use = [](GtkWidget* view, GdkEvent*, void*) -> gboolean {
    gtk_widget_set_has_tooltip(view, FALSE);
    return GDK_EVENT_PROPAGATE;
  };
  connect(frame_, "delete-event", on_delete, this);
  connect(view_, "load-changed", on_load, this);
  connect(view_, "notify::title", on_title, this);
  connect(view_, "web-process-terminated", on_crash, this);
  connect(view_, "button-press-event", on_use);
  connect(view_, "key-press-event", on_use);
}

void WebWindow::on_load_changed(WebKitLoadEvent event) {
  if (event != WEBKIT_LOAD_STARTED && event != WEBKIT_LOAD_FINISHED) return;
  page_loaded_ = event == WEBKIT_LOAD_FINISHED;
  listener_.on_page_load(label_, page_loaded_ ? PageLoad::Finished : PageLoad::Started);
}

void WebWindow::on_title_changed() {
  // Every page starts under the product's name, which says less than the title that the window was given.
  const char* title = webkit_web_view_get_title(view_);
  if (!view_of(title).empty() && title != kProductName) gtk_window_set_title(frame_, title);
}

void WebWindow::on_page_crashed() {
  // A page that crashes before it has loaded would do so for ever.
  if (std::exchange(page_loaded_, false)) webkit_web_view_reload(view_);
}

void WebWindow::bring_forward() {
  gtk_window_deiconify(frame_);
  gtk_window_present(frame_);
}

void WebWindow::start_dragging() {
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(frame_));
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(surface)));
  GdkModifierType buttons{};
  gdk_window_get_device_position(surface, pointer, nullptr, nullptr, &buttons);
  // After a quick click the button is up already, and the window would stick to the pointer.
  if ((buttons & GDK_BUTTON1_MASK) == 0) return;
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(frame_, GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
}

void WebWindow::toggle_maximized() {
  gtk_window_is_maximized(frame_) != FALSE ? gtk_window_unmaximize(frame_) : gtk_window_maximize(frame_);
}

void WebWindow::await_answer(CallId call, SchemeRequest request) { unanswered_.emplace(call, std::move(request)); }

void WebWindow::answer(CallId call, PageCall::Outcome outcome, std::string value) {
  if (const auto waiting = unanswered_.extract(call)) waiting.mapped().answer(outcome, std::move(value));
}

void WebWindow::deliver(const char* kind, const std::string& name, const std::string& json) {
  // Passed as arguments, never as source text.
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "kind", "s", kind);
  g_variant_dict_insert(&arguments, "name", "s", name.c_str());
  g_variant_dict_insert(&arguments, "json", "s", json.c_str());
  const Handle<GVariant, g_variant_unref> packed(g_variant_ref_sink(g_variant_dict_end(&arguments)));
  webkit_web_view_call_async_javascript_function(view_, "window.__VELMOR_HOST__?.receive(kind, name, json)", -1,
                                                 packed.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace velmor::platform
