/*
 * Turns image bytes into data URLs and keeps count of what one document may still receive.
 * `page_image` charges the budget only for time spent drawing; bytes and pixels are charged by
 * `spend`, which must be called for each place where the picture is written.
 */
#include "engine/remote_images/embedding.hpp"

#include <fmt/format.h>

#include "base/base64.hpp"
#include "base/text.hpp"
#include "image/measure.hpp"
#include "image/svg.hpp"

namespace velmor {
namespace {

using Clock = std::chrono::steady_clock;

/// A photograph of a good camera is a quarter of it.
constexpr std::uint64_t kMaxImagePixels = 50'000'000;
constexpr std::chrono::milliseconds kLongestDrawing{1500};

std::optional<PageImage> measured(std::string_view bytes) {
  const auto picture = image::measure(bytes);
  if (!picture || picture->pixels() > kMaxImagePixels) return std::nullopt;
  return PageImage{.data_url = data_url(image::mime_type(picture->kind), bytes), .pixels = picture->pixels()};
}

}  // namespace

std::string remote_image_placeholder(std::size_t position) { return fmt::format("cid:velmor-remote-{}", position); }

std::string data_url(std::string_view mime_type, std::string_view bytes) {
  return fmt::format("data:{};base64,{}", mime_type, encode_base64(bytes));
}

bool EmbeddingBudget::spend(const PageImage& image) {
  // Both limits are tested before either is reduced, so a refusal changes nothing and the unsigned
  // counters cannot wrap.
  if (image.data_url.size() > bytes_left_ || image.pixels > pixels_left_) return false;
  bytes_left_ -= image.data_url.size();
  pixels_left_ -= image.pixels;
  return true;
}

std::optional<std::chrono::milliseconds> EmbeddingBudget::drawing_time() const {
  if (drawings_left_ == 0 || drawing_left_ <= std::chrono::milliseconds::zero()) return std::nullopt;
  // With 3000 ms left, a drawing may take 1500; if two take 1400 each, the third gets the
  // remaining 200.
  return std::min(drawing_left_, kLongestDrawing);
}

void EmbeddingBudget::drawn(std::chrono::milliseconds took) {
  drawing_left_ -= took;
  --drawings_left_;
}

std::optional<PageImage> page_image(std::string_view declared_type, std::string_view bytes, EmbeddingBudget& budget) {
  // The bytes come before the declared type: a PNG declared as SVG is kept as a PNG and costs no
  // drawing time.
  if (auto raster = measured(bytes)) return raster;
  if (!equals_ignoring_case(trim(declared_type), "image/svg+xml")) return std::nullopt;
  const auto time = budget.drawing_time();
  if (!time) return std::nullopt;
  const auto started = Clock::now();
  const auto png = image::draw_svg(bytes, {.time = *time});
  // Charged before the result is looked at, so failed drawings use up the budget too. Rounding up
  // makes even the shortest cost a millisecond.
  budget.drawn(std::chrono::ceil<std::chrono::milliseconds>(Clock::now() - started));
  if (!png) return std::nullopt;
  return measured(*png);
}

}  // namespace velmor
