#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// How images get into a message's document, which may load nothing but data URLs.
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

/// The bytes of data URLs that one document may still receive. An image is copied wherever it is cited, so limits on
/// the images themselves do not bound the document.
class EmbeddingBudget {
 public:
  /// False, and nothing spent, when `bytes` do not fit.
  [[nodiscard]] bool spend(std::size_t bytes);

 private:
  std::size_t left_ = std::size_t{64} * 1024 * 1024;
};

}  // namespace velmor
