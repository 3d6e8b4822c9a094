#include "image/svg.hpp"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "image/svg_shapes.hpp"

namespace velmor::image {
namespace {

/// Of the text of a drawing.
constexpr std::size_t kMaxSvgBytes = std::size_t{4} * 1024 * 1024;
/// Of a picture that a drawing holds, which is decoded whole before it is scaled.
constexpr std::uint64_t kMaxHeldPixels = 16'000'000;
/// Drawings that may be under way at once, those that outlasted their time included.
constexpr int kMaxDrawings = 2;
/// What a picture without a size of its own is given, as the web gives it.
constexpr double kDefaultWidth = 300;
constexpr double kDefaultHeight = 150;

std::atomic<int> drawings{0};

template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, decltype([](T* object) { Free(object); })>;

void unref(RsvgHandle* handle) { g_object_unref(handle); }
using Handle = Owned<RsvgHandle, unref>;
using Surface = Owned<cairo_surface_t, cairo_surface_destroy>;
using Context = Owned<cairo_t, cairo_destroy>;

struct Size {
  int width = 0;
  int height = 0;
};

/// Its own size, in CSS pixels, scaled down to fit the limits.
std::optional<Size> size_to_draw(RsvgHandle* handle, int longest_side) {
  double width = kDefaultWidth;
  double height = kDefaultHeight;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
    gboolean has_width = FALSE;
    gboolean has_height = FALSE;
    gboolean has_view_box = FALSE;
    RsvgLength ignored_width;
    RsvgLength ignored_height;
    RsvgRectangle view_box;
    rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &ignored_width, &has_height, &ignored_height,
                                         &has_view_box, &view_box);
    width = kDefaultWidth;
    height = has_view_box && view_box.width > 0 ? kDefaultWidth * view_box.height / view_box.width : kDefaultHeight;
  }
  if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) return std::nullopt;
  const double scale = std::min(1.0, longest_side / std::max(width, height));
  return Size{.width = std::max(1, static_cast<int>(std::lround(width * scale))),
              .height = std::max(1, static_cast<int>(std::lround(height * scale)))};
}

cairo_status_t append_to(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::optional<std::string> draw(std::string_view svg, int longest_side) {
  GError* error = nullptr;
  const Handle handle{rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error)};
  if (error) g_error_free(error);
  if (!handle) return std::nullopt;
  const auto size = size_to_draw(handle.get(), longest_side);
  if (!size) return std::nullopt;

  const Surface surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size->width, size->height)};
  const Context context{cairo_create(surface.get())};
  const RsvgRectangle viewport{.x = 0, .y = 0, .width = double(size->width), .height = double(size->height)};
  error = nullptr;
  const bool drawn = rsvg_handle_render_document(handle.get(), context.get(), &viewport, &error);
  if (error) g_error_free(error);
  if (!drawn || cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;

  std::string png;
  cairo_surface_flush(surface.get());
  if (cairo_surface_write_to_png_stream(surface.get(), append_to, &png) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  return png;
}

/// What the caller and the thread that draws share; either may be the last to let go of it.
struct Job {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::optional<std::string> png;
};

}  // namespace

std::optional<std::string> draw_svg(std::string_view svg, const SvgLimits& limits) {
  if (svg.size() > kMaxSvgBytes || !drawn_shapes(svg, limits.shapes, kMaxHeldPixels)) return std::nullopt;
  if (drawings.fetch_add(1) >= kMaxDrawings) {
    --drawings;
    return std::nullopt;
  }
  auto job = std::make_shared<Job>();
  std::thread{[job, text = std::string{svg}, side = limits.longest_side] {
    auto png = draw(text, side);
    {
      const std::scoped_lock lock{job->mutex};
      job->png = std::move(png);
      job->finished = true;
    }
    job->done.notify_all();
    --drawings;
  }}.detach();

  std::unique_lock lock{job->mutex};
  if (!job->done.wait_for(lock, limits.time, [&] { return job->finished; })) return std::nullopt;
  return std::move(job->png);
}

}  // namespace velmor::image
