// The least that any program with a web interface costs on this desktop: one window that shows one line of text.
// It has the main window's size, every setting of the web engine by which Velmor saves time or memory, and draws as
// Velmor does on this machine, composited or not.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/linux/gl_renderer.hpp"

namespace {

// The line lies where the benchmark looks for the inbox's rows.
constexpr const char* kPage = "<p style='position: fixed; left: 400px; top: 700px; font-family: sans-serif'>Bonjour";

GtkWidget* make_view() {
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  webkit_settings_set_enable_page_cache(settings, FALSE);
  webkit_settings_set_enable_webgl(settings, FALSE);
  webkit_settings_set_enable_media_stream(settings, FALSE);
  if (velmor::platform::compositing_here() == velmor::platform::Compositing::Never) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  return view;
}

}  // namespace

int main() {
  g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
  gtk_init(nullptr, nullptr);
  GtkWidget* view = make_view();
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1360, 860);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  gtk_main();
}
