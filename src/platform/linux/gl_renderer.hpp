#pragma once

#include <optional>
#include <string>

namespace velmor::platform {

/// The name of the GL renderer that the default display offers, or nothing when it has no working GL. GTK must have
/// opened its display, and nothing else may have started EGL on it yet: the look ends EGL's use of the display.
std::optional<std::string> default_gl_renderer();

}  // namespace velmor::platform
