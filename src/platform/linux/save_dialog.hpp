#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include <gtk/gtk.h>

#include "platform/desktop.hpp"

namespace velmor::platform {

using SaveChoice = std::function<void(std::optional<std::filesystem::path>)>;

/// Shows the dialog over `parent` and returns. `chosen` is called once: with none when the user cancels, or when the
/// parent goes first.
void show_save_dialog(GtkWindow* parent, const SaveDialog& description, SaveChoice chosen);

}  // namespace velmor::platform
