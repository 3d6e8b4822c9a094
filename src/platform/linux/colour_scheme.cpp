/*
 * Makes GTK prefer its dark theme while the desktop's colour-scheme setting says so, at the first
 * reading and again on each change.
 */
#include "platform/linux/colour_scheme.hpp"

#include <gtk/gtk.h>

namespace velmor::platform {
namespace {

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "color-scheme";
constexpr const char* kGtkProperty = "gtk-application-prefer-dark-theme";

// `g_settings_new` aborts the program on a schema that is not installed, so this has to be asked
// first.
bool desktop_has_setting() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (source == nullptr) return false;
  const Handle<GSettingsSchema, g_settings_schema_unref> schema(g_settings_schema_source_lookup(source, kSchema, TRUE));
  return schema && g_settings_schema_has_key(schema.get(), kKey) != FALSE;
}

void apply(GSettings* desktop) {
  const OwnedText scheme(g_settings_get_string(desktop, kKey));
  if (view_of(scheme.get()) == "prefer-dark") {
    g_object_set(gtk_settings_get_default(), kGtkProperty, TRUE, nullptr);
  } else {
    gtk_settings_reset_property(gtk_settings_get_default(), kGtkProperty);
  }
}

}  // namespace

Object<GSettings> follow_colour_scheme() {
  if (!desktop_has_setting()) return nullptr;
  Object<GSettings> desktop(g_settings_new(kSchema));
  // Connected before the first read: GSettings promises change signals only for a key read while a
  // handler is attached.
  connect(desktop.get(), "changed::color-scheme", apply);
  apply(desktop.get());
  return desktop;
}

}  // namespace velmor::platform
