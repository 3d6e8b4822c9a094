#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// What a picture costs the web view to decode and keep, read from its own header before any of it is decoded.
namespace velmor::image {

enum class Kind { Png, Jpeg, Gif, Webp };

struct Measure {
  Kind kind = Kind::Png;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  /// Of an animation, each of which the engine decodes at the size of the whole picture.
  std::uint32_t frames = 1;

  /// Width by height by frames, which cannot overflow.
  [[nodiscard]] std::uint64_t pixels() const;
};

/// The MIME type that a decoder would take the picture for, whatever it is called.
std::string_view mime_type(Kind kind);

/// The kind, size and frames of a PNG (animated or not), JPEG, GIF or WebP (animated or not), as the web view's
/// decoders read them: by their signature, not by what the picture is called. Nothing for any other kind, or for a
/// header that is cut short or names no size. Reads the chunks and blocks that count frames, never the pixels.
std::optional<Measure> measure(std::string_view bytes);

}  // namespace velmor::image
