#include "image/measure.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace velmor::image {
namespace {

/// Reads numbers at an offset, as nothing when the bytes end first.
class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

  [[nodiscard]] std::size_t size() const { return bytes_.size(); }
  [[nodiscard]] bool has(std::size_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  [[nodiscard]] std::string_view text(std::size_t offset, std::size_t count) const {
    return has(offset, count) ? bytes_.substr(offset, count) : std::string_view{};
  }
  [[nodiscard]] std::optional<std::uint32_t> big(std::size_t offset, std::size_t count) const {
    return read(offset, count, false);
  }
  [[nodiscard]] std::optional<std::uint32_t> little(std::size_t offset, std::size_t count) const {
    return read(offset, count, true);
  }

 private:
  [[nodiscard]] std::optional<std::uint32_t> read(std::size_t offset, std::size_t count, bool little_end) const {
    if (!has(offset, count)) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const auto byte = static_cast<std::uint8_t>(bytes_[offset + (little_end ? count - 1 - i : i)]);
      value = (value << 8) | byte;
    }
    return value;
  }

  std::string_view bytes_;
};

std::optional<Measure> sized(Kind kind, std::uint32_t width, std::uint32_t height, std::uint32_t frames = 1) {
  if (width == 0 || height == 0) return std::nullopt;
  return Measure{.kind = kind, .width = width, .height = height, .frames = std::max<std::uint32_t>(frames, 1)};
}

/// The size is in IHDR, the first chunk; an animation says how many frames it has in acTL and gives each an fcTL.
std::optional<Measure> measure_png(const Bytes bytes) {
  constexpr std::size_t kSignature = 8;
  if (bytes.text(kSignature + 4, 4) != "IHDR") return std::nullopt;
  const auto width = bytes.big(kSignature + 8, 4);
  const auto height = bytes.big(kSignature + 12, 4);
  if (!width || !height || *width > 0x7FFF'FFFF || *height > 0x7FFF'FFFF) return std::nullopt;
  std::uint32_t announced = 0;
  std::uint32_t controlled = 0;
  for (std::size_t chunk = kSignature; bytes.has(chunk, 8);) {
    const auto length = *bytes.big(chunk, 4);
    const auto type = bytes.text(chunk + 4, 4);
    if (type == "acTL") announced = bytes.big(chunk + 8, 4).value_or(0);
    if (type == "fcTL") ++controlled;
    if (type == "IEND") break;
    chunk += std::size_t{12} + length;
  }
  return sized(Kind::Png, *width, *height, std::max(announced, controlled));
}

/// Of the markers between C0 and CF, three are tables and an extension, not frames.
bool is_start_of_frame(std::uint32_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

/// A marker without a length: restarts, the start of the image, and TEM.
bool stands_alone(std::uint32_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

/// The size is in the first start of frame; a marker of any other kind has a length of its own to skip.
std::optional<Measure> measure_jpeg(const Bytes bytes) {
  for (std::size_t at = 2; bytes.has(at, 2);) {
    if (*bytes.big(at, 1) != 0xFF) return std::nullopt;
    const auto marker = *bytes.big(at + 1, 1);
    if (marker == 0xFF) {  // Fill.
      ++at;
      continue;
    }
    if (stands_alone(marker)) {
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // The image ends, or its data begins, without a size.
    const auto length = bytes.big(at + 2, 2);
    if (!length || *length < 2) return std::nullopt;
    if (is_start_of_frame(marker)) {
      const auto height = bytes.big(at + 5, 2);
      const auto width = bytes.big(at + 7, 2);
      if (!height || !width) return std::nullopt;
      return sized(Kind::Jpeg, *width, *height);
    }
    at += 2 + *length;
  }
  return std::nullopt;
}

/// Past a colour table of `flags`, if it has one.
std::size_t after_colour_table(std::size_t at, std::uint32_t flags) {
  return (flags & 0x80) != 0 ? at + 3 * (std::size_t{2} << (flags & 0x07)) : at;
}

/// Past a run of sub-blocks, each led by its size, that ends with an empty one; nothing when the bytes end first.
std::optional<std::size_t> after_sub_blocks(const Bytes bytes, std::size_t at) {
  while (true) {
    const auto size = bytes.big(at, 1);
    if (!size) return std::nullopt;
    at += 1 + *size;
    if (*size == 0) return at;
  }
}

/// Each frame is an image descriptor. A decoder draws each on a canvas as large as the screen, and the first one as
/// large as it needs: the largest of them counts.
std::optional<Measure> measure_gif(const Bytes bytes) {
  const auto screen_width = bytes.little(6, 2);
  const auto screen_height = bytes.little(8, 2);
  const auto flags = bytes.big(10, 1);
  if (!screen_width || !screen_height || !flags) return std::nullopt;
  std::uint32_t width = *screen_width;
  std::uint32_t height = *screen_height;
  std::uint32_t frames = 0;
  for (auto at = after_colour_table(13, *flags); bytes.has(at, 1);) {
    const auto block = *bytes.big(at, 1);
    std::optional<std::size_t> next;
    if (block == 0x21) {
      next = after_sub_blocks(bytes, at + 2);
    } else if (block == 0x2C) {
      const auto left = bytes.little(at + 1, 2);
      const auto top = bytes.little(at + 3, 2);
      const auto frame_width = bytes.little(at + 5, 2);
      const auto frame_height = bytes.little(at + 7, 2);
      const auto frame_flags = bytes.big(at + 9, 1);
      if (!left || !top || !frame_width || !frame_height || !frame_flags) break;
      width = std::max(width, *left + *frame_width);
      height = std::max(height, *top + *frame_height);
      ++frames;
      next = after_sub_blocks(bytes, after_colour_table(at + 10, *frame_flags) + 1);
    }
    if (!next) break;
    at = *next;
  }
  return sized(Kind::Gif, width, height, frames);
}

/// A simple picture has one chunk, lossy or lossless, that gives its size; an extended one gives its canvas in VP8X
/// and each frame of an animation in an ANMF.
std::optional<Measure> measure_webp(const Bytes bytes) {
  constexpr std::size_t kFirstChunk = 12;
  const auto first = bytes.text(kFirstChunk, 4);
  const std::size_t data = kFirstChunk + 8;
  if (first == "VP8 ") {
    if (bytes.text(data + 3, 3) != "\x9D\x01\x2A") return std::nullopt;
    const auto width = bytes.little(data + 6, 2);
    const auto height = bytes.little(data + 8, 2);
    if (!width || !height) return std::nullopt;
    return sized(Kind::Webp, *width & 0x3FFF, *height & 0x3FFF);
  }
  if (first == "VP8L") {
    const auto bits = bytes.little(data + 1, 4);
    if (bytes.big(data, 1) != 0x2F || !bits) return std::nullopt;
    return sized(Kind::Webp, (*bits & 0x3FFF) + 1, ((*bits >> 14) & 0x3FFF) + 1);
  }
  if (first != "VP8X") return std::nullopt;
  const auto width = bytes.little(data + 4, 3);
  const auto height = bytes.little(data + 7, 3);
  if (!width || !height) return std::nullopt;
  std::uint32_t frames = 0;
  for (std::size_t chunk = kFirstChunk; bytes.has(chunk, 8);) {
    if (bytes.text(chunk, 4) == "ANMF") ++frames;
    const auto length = *bytes.little(chunk + 4, 4);
    chunk += std::size_t{8} + length + (length & 1);
  }
  return sized(Kind::Webp, *width + 1, *height + 1, frames);
}

}  // namespace

std::uint64_t Measure::pixels() const {
  // Each factor is under 2^32, and so the first product under 2^64.
  const auto area = std::uint64_t{width} * height;
  constexpr auto kMost = std::numeric_limits<std::uint64_t>::max();
  return area > kMost / frames ? kMost : area * frames;
}

std::string_view mime_type(Kind kind) {
  constexpr std::array<std::string_view, 4> kTypes{"image/png", "image/jpeg", "image/gif", "image/webp"};
  return kTypes.at(static_cast<std::size_t>(kind));
}

std::optional<Measure> measure(std::string_view bytes) {
  const Bytes read{bytes};
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return measure_png(read);
  if (bytes.starts_with("\xFF\xD8\xFF")) return measure_jpeg(read);
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return measure_gif(read);
  if (bytes.starts_with("RIFF") && read.text(8, 4) == "WEBP") return measure_webp(read);
  return std::nullopt;
}

}  // namespace velmor::image
