#pragma once

#include <gio/gio.h>

#include "platform/linux/glib.hpp"

namespace velmor::platform {

/// Makes GTK, from which the pages take `prefers-color-scheme`, follow the desktop's dark style for as long as the
/// result lives. GTK 3 is older than that setting and knows only dark themes. Null where there is no such setting.
Object<GSettings> follow_colour_scheme();

}  // namespace velmor::platform
