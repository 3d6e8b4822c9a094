#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// How images get into a message's document, which may load nothing but data URLs, and what they may cost it.
namespace velmor {

/// What stands for a remote image until it is downloaded: the source of an image that the document never loads.
std::string remote_image_placeholder(std::size_t position);

/// An image's source that holds a placeholder. A message may write the same text anywhere, so the stage that downloads
/// the images is told where the sanitiser wrote each one.
struct RemoteImageSource {
  /// Where the placeholder begins in the sanitised fragment.
  std::size_t offset = 0;
  /// In the list of the message's remote URLs.
  std::size_t position = 0;
};

std::string data_url(std::string_view mime_type, std::string_view bytes);

/// A picture that the web view may be handed: a raster whose own header the core has read.
struct PageImage {
  std::string data_url;
  /// What the web view decodes and keeps of it: width by height by frames.
  std::uint64_t pixels = 0;
};

/// What one document may still receive, in bytes of data URLs and in pixels, wherever each image is cited: an image
/// is copied, and decoded, for each citation, so limits on the images themselves do not bound the document. And the
/// time that drawing its pictures in SVG may still take.
class EmbeddingBudget {
 public:
  /// False, and nothing spent, when the image does not fit.
  [[nodiscard]] bool spend(const PageImage& image);

  /// False when no drawing may begin; otherwise the time that the next may take, which `drawn` then spends.
  [[nodiscard]] std::optional<std::chrono::milliseconds> drawing_time() const;
  void drawn(std::chrono::milliseconds took);

 private:
  std::size_t bytes_left_ = std::size_t{64} * 1024 * 1024;
  std::uint64_t pixels_left_ = 100'000'000;
  std::chrono::milliseconds drawing_left_{3000};
  int drawings_left_ = 16;
};

/// The picture as the page may show it: a PNG, JPEG, GIF or WebP of at most 50 million pixels, frames counted, written
/// as the type that its signature gives rather than the one that it claims; or, for `declared_type` image/svg+xml, the
/// drawing drawn into a PNG within `budget`'s time. Nothing for any other kind, which the page is never handed.
std::optional<PageImage> page_image(std::string_view declared_type, std::string_view bytes, EmbeddingBudget& budget);

}  // namespace velmor
