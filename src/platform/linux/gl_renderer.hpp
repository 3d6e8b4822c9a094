#pragma once

#include <optional>
#include <string>

#include "platform/compositing.hpp"

namespace velmor::platform {

/// The name of the GL renderer that the default display offers, or nothing when it has no working GL. GTK must have
/// opened its display, and nothing else may have started EGL on it yet: the look ends EGL's use of the display.
std::optional<std::string> default_gl_renderer();

/// How the web views should draw on this machine, from its GL renderer; nothing where the user has chosen through the
/// engine's own variables, whose choice stands. The same conditions as `default_gl_renderer`.
std::optional<Compositing> compositing_here();

}  // namespace velmor::platform
