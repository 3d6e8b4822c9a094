/*
 * Turns paths into file addresses and passes them to the desktop, either to the default
 * application or to the file manager on the session bus. Both ways report failure as false.
 */
#include "platform/linux/file_launcher.hpp"

#include <array>

#include "platform/linux/glib.hpp"

namespace velmor::platform {
namespace {

// The call blocks its thread, so this bounds the wait for a file manager that does not answer.
constexpr int kFileManagerTimeoutMs = 5000;

// Null for a relative path, which has no file address.
OwnedText uri_of(const std::filesystem::path& file) {
  return OwnedText(g_filename_to_uri(file.c_str(), nullptr, nullptr));
}

bool select_in_file_manager(const std::filesystem::path& file) {
  const OwnedText uri = uri_of(file);
  const Object<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!uri || !bus) return false;
  // The "^as" format reads the array up to its closing null.
  const std::array<const char*, 2> uris{uri.get(), nullptr};
  const Handle<GVariant, g_variant_unref> reply(
      g_dbus_connection_call_sync(bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                  "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris.data(), ""),
                                  nullptr, G_DBUS_CALL_FLAGS_NONE, kFileManagerTimeoutMs, nullptr, nullptr));
  // An error or a timeout gives no reply, which sends `show_in_folder` on to the parent folder.
  return reply != nullptr;
}

}  // namespace

bool open_with_default_application(const std::filesystem::path& file) {
  const OwnedText uri = uri_of(file);
  return uri && g_app_info_launch_default_for_uri(uri.get(), nullptr, nullptr) != FALSE;
}

bool show_in_folder(const std::filesystem::path& file) {
  return select_in_file_manager(file) || open_with_default_application(file.parent_path());
}

}  // namespace velmor::platform
