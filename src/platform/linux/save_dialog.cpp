/*
 * Runs a native save dialog without blocking, and reports the result through a callback. The state
 * of an open dialog lives on the heap, and two signals can end it: the dialog's response or the
 * parent's destruction. Both lead to one function, which takes the state over, disconnects both
 * signals and calls back, so whichever comes first shuts out the other.
 */
#include "platform/linux/save_dialog.hpp"

#include <memory>
#include <utility>

#include "platform/linux/glib.hpp"

namespace velmor::platform {
namespace {

struct OpenDialog {
  Object<GtkWindow> parent;
  Object<GtkFileChooserNative> chooser;
  SaveChoice chosen;
};

void describe(GtkFileChooser* chooser, const SaveDialog& description) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, description.filter_name.c_str());
  // The extension comes without its dot: "pdf" gives "*.pdf".
  gtk_file_filter_add_pattern(filter, ("*." + description.extension).c_str());
  gtk_file_chooser_add_filter(chooser, filter);
  // GTK would begin in whatever folder the program was launched from.
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  gtk_file_chooser_set_current_folder(chooser, documents != nullptr ? documents : g_get_home_dir());
  gtk_file_chooser_set_current_name(chooser, description.file_name.c_str());
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
}

void conclude(OpenDialog* open, int response) {
  const std::unique_ptr<OpenDialog> dialog(open);
  // The parent can outlive the dialog: a handler left on it would later run with a freed pointer.
  g_signal_handlers_disconnect_by_data(dialog->parent.get(), open);
  g_signal_handlers_disconnect_by_data(dialog->chooser.get(), open);
  const OwnedText file(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog->chooser.get())));
  gtk_native_dialog_hide(GTK_NATIVE_DIALOG(dialog->chooser.get()));
  // Accepting without a local file name counts as a cancel.
  dialog->chosen(response == GTK_RESPONSE_ACCEPT && file ? std::optional<std::filesystem::path>(file.get())
                                                         : std::nullopt);
}

}  // namespace

void show_save_dialog(GtkWindow* parent, const SaveDialog& description, SaveChoice chosen) {
  const char* title = description.title.empty() ? "Enregistrer sous" : description.title.c_str();
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new(title, parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Enregistrer", "_Annuler");
  describe(GTK_FILE_CHOOSER(chooser), description);
  // GTK does not keep a native chooser alive as it does a window, so this reference must last
  // until `conclude`, which frees it all.
  auto* open = new OpenDialog{share(parent), Object<GtkFileChooserNative>(chooser), std::move(chosen)};
  connect(
      chooser, "response", [](GtkNativeDialog*, int response, OpenDialog* self) { conclude(self, response); }, open);
  connect(parent, "destroy", [](GtkWidget*, OpenDialog* self) { conclude(self, GTK_RESPONSE_CANCEL); }, open);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

}  // namespace velmor::platform
