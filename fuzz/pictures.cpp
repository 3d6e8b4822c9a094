// Pictures and drawings from messages and web servers: their size is read from their header alone, and a drawing's
// work is counted before it is drawn. Neither may crash, loop or claim a picture of no pixels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "image/data_url.hpp"
#include "image/measure.hpp"
#include "image/svg_shapes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (const auto picture = velmor::image::measure(input)) {
    if (picture->width == 0 || picture->height == 0 || picture->frames == 0 || picture->pixels() == 0) {
      fmt::print(stderr, "A picture of no pixels: {} by {}, {} frames\n", picture->width, picture->height,
                 picture->frames);
      std::abort();
    }
  }
  if (const auto shapes = velmor::image::drawn_shapes(input, 20'000, 16'000'000); shapes && *shapes > 20'000) {
    fmt::print(stderr, "A drawing counted past its bound: {}\n", *shapes);
    std::abort();
  }
  if (const auto url = velmor::image::parse_data_url(input); url && url->mime_type.empty()) std::abort();
  return 0;
}
