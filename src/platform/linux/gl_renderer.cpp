/*
 * Finds out which GL driver would draw the windows by starting EGL on GDK's display, making a tiny
 * off-screen context current and asking it for its renderer's name. Everything opened for the
 * question is closed again before the answer is returned. That name, or its absence, then decides
 * the compositing, unless the environment already does.
 */
#include "platform/linux/gl_renderer.hpp"

#include <array>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace velmor::platform {
namespace {

constexpr EGLint kRenderer = 0x1F01;  // GL_RENDERER
using GetString = const unsigned char* (*)(unsigned int);

/// The EGL display of GDK's own, so that the answer is the driver that the windows are drawn with.
EGLDisplay egl_display_of(GdkDisplay* display) {
#ifdef GDK_WINDOWING_X11
  if (GDK_IS_X11_DISPLAY(display)) {
    return eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, gdk_x11_display_get_xdisplay(display), nullptr);
  }
#endif
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(display)) {
    return eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, gdk_wayland_display_get_wl_display(display), nullptr);
  }
#endif
  // A GDK backend other than these two counts as having no GL.
  return EGL_NO_DISPLAY;
}

// Needs an initialised display. The surface of one pixel exists only because the context is made
// current on it; nothing is drawn.
std::optional<std::string> renderer_of(EGLDisplay display) {
  constexpr std::array<EGLint, 5> kConfig{EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                          EGL_NONE};
  constexpr std::array<EGLint, 3> kContext{EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  constexpr std::array<EGLint, 5> kSurface{EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // EGL reports success even when no configuration matches, so the count must be checked too.
  if (eglBindAPI(EGL_OPENGL_ES_API) == EGL_FALSE ||
      eglChooseConfig(display, kConfig.data(), &config, 1, &configs) == EGL_FALSE || configs < 1) {
    return std::nullopt;
  }
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, kContext.data());
  if (context == EGL_NO_CONTEXT) return std::nullopt;
  EGLSurface surface = eglCreatePbufferSurface(display, config, kSurface.data());
  std::optional<std::string> renderer;
  const auto get_string = reinterpret_cast<GetString>(eglGetProcAddress("glGetString"));
  if (surface != EGL_NO_SURFACE && get_string && eglMakeCurrent(display, surface, surface, context) == EGL_TRUE) {
    // The text belongs to the driver, so it is copied while the context is still current.
    if (const auto* name = get_string(kRenderer)) renderer = reinterpret_cast<const char*>(name);
    // A context that is current would outlive its destruction below, so it is released first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
  eglDestroyContext(display, context);
  return renderer;
}

}  // namespace

std::optional<std::string> default_gl_renderer() {
  GdkDisplay* gdk = gdk_display_get_default();
  const EGLDisplay display = gdk ? egl_display_of(gdk) : EGL_NO_DISPLAY;
  // Without a default GDK display there is nothing to initialise, and the answer is empty as well.
  if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) == EGL_FALSE) return std::nullopt;
  auto renderer = renderer_of(display);
  // Drops what EGL keeps for this thread, such as the API bound in `renderer_of`.
  eglReleaseThread();
  // The drivers' memory goes back; the web engine opens the display again for itself.
  eglTerminate(display);
  return renderer;
}

std::optional<Compositing> compositing_here() {
  // Being set is enough, whatever the value. With neither set, a missing renderer is still passed
  // on as an empty name.
  if (g_getenv("WEBKIT_FORCE_COMPOSITING_MODE") || g_getenv("WEBKIT_DISABLE_COMPOSITING_MODE")) return std::nullopt;
  return compositing_for(default_gl_renderer());
}

}  // namespace velmor::platform
