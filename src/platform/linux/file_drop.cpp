/*
 * Turns a drag over the view into the page events dragenter, dragleave and drop. Motion claims the
 * drag, the drop asks its source for the list of addresses, and the data that comes back is read
 * from disk and reported as JSON. One flag, shared by motion and leave, lets a single dragenter
 * stand for a whole run of motions. Drags that do not bring files from outside are passed over, so
 * that the view's own handling goes on.
 */
#include "platform/linux/file_drop.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "base/base64.hpp"
#include "base/json.hpp"
#include "platform/file_system.hpp"

namespace velmor::platform {
namespace {

/// For one drop: more than a message or a draft can take.
constexpr std::uintmax_t kMaxBytesRead = 64 * 1024 * 1024;

struct DroppedFile {
  std::string name;
  std::string type;
  std::uintmax_t size = 0;
  std::optional<std::string> data;

  static void fields(auto& self, auto&& field) {
    field("name", self.name);
    field("type", self.type);
    field("size", self.size);
    field("data", self.data);
  }
};

GdkAtom address_list() { return gdk_atom_intern_static_string("text/uri-list"); }

// GTK names a source widget only for a drag that began in this program, so null means that it came
// from another one.
bool brings_files(GdkDragContext* drag) {
  return gtk_drag_get_source_widget(drag) == nullptr &&
         g_list_find(gdk_drag_context_list_targets(drag), address_list()) != nullptr;
}

// The budget is shared by the whole drop. With 64 MiB, a first file of 40 MiB leaves 24; one of 30
// MiB then goes with its size but no data, and a later one of 10 MiB still fits. The type is
// guessed from the name alone.
DroppedFile read_dropped(const std::filesystem::path& path, std::uintmax_t& bytes_left) {
  const OwnedText type(g_content_type_guess(path.c_str(), nullptr, 0, nullptr));
  DroppedFile file{.name = path.filename().string(), .type = type.get()};
  // Fails for a folder, a device or a pipe.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return file;
  file.size = size;
  if (size > bytes_left) return file;
  bytes_left -= size;
  if (const auto content = read_file(path)) file.data = encode_base64(*content);
  return file;
}

std::vector<DroppedFile> local_files(const GtkSelectionData* data) {
  std::vector<DroppedFile> files;
  std::uintmax_t bytes_left = kMaxBytesRead;
  const Handle<char*, g_strfreev> addresses(gtk_selection_data_get_uris(data));
  for (char** address = addresses.get(); address != nullptr && *address != nullptr; ++address) {
    const OwnedText path(g_filename_from_uri(*address, nullptr, nullptr));
    // An address that is no local file, such as one of a web page, gives no path and is skipped.
    if (path) files.push_back(read_dropped(path.get(), bytes_left));
  }
  return files;
}

}  // namespace

FileDrop::FileDrop(GtkWidget* view, Report report) : view_(share(view)), report_(std::move(report)) {
  const auto motion = [](GtkWidget*, GdkDragContext* drag, int, int, guint time, FileDrop* self) -> gboolean {
    return static_cast<gboolean>(self->on_motion(drag, time));
  };
  const auto drop = [](GtkWidget*, GdkDragContext* drag, int, int, guint time, FileDrop* self) -> gboolean {
    return static_cast<gboolean>(self->on_drop(drag, time));
  };
  const auto leave = [](GtkWidget*, GdkDragContext*, guint, FileDrop* self) { self->on_leave(); };
  const auto receive = [](GtkWidget*, GdkDragContext* drag, int, int, GtkSelectionData* data, guint, guint time,
                          FileDrop* self) { self->on_data(drag, data, time); };
  connect(view, "drag-motion", motion, this);
  connect(view, "drag-drop", drop, this);
  connect(view, "drag-leave", leave, this);
  connect(view, "drag-data-received", receive, this);
}

bool FileDrop::on_motion(GdkDragContext* drag, guint time) {
  if (!brings_files(drag)) return false;
  gdk_drag_status(drag, GDK_ACTION_COPY, time);
  if (!std::exchange(hovering_, true)) report_("dragenter", "[]");
  return true;
}

bool FileDrop::on_drop(GdkDragContext* drag, guint time) {
  if (!brings_files(drag)) return false;
  // The answer comes later, through "drag-data-received".
  gtk_drag_get_data(view_.get(), drag, address_list(), time);
  return true;
}

void FileDrop::on_leave() {
  // GTK also sends a leave just before a drop, so the page hears dragleave and then drop.
  if (std::exchange(hovering_, false)) report_("dragleave", "[]");
}

void FileDrop::on_data(GdkDragContext* drag, const GtkSelectionData* data, guint time) {
  if (!brings_files(drag)) return;
  // Keeps the view's built-in handler, which would run after this one, from taking the same data.
  g_signal_stop_emission_by_name(view_.get(), "drag-data-received");
  const auto files = local_files(data);
  // The drop succeeds if at least one local file was found. The second flag, FALSE, tells the
  // source not to delete its originals.
  gtk_drag_finish(drag, static_cast<gboolean>(!files.empty()), FALSE, time);
  report_("drop", json::write(files));
}

}  // namespace velmor::platform
