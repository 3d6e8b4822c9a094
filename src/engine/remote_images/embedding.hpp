#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// How images get into a message's document, which may load nothing but data URLs.
namespace velmor {

/// Followed by its position in decimal, it stands for a remote image until that is downloaded.
constexpr std::string_view kRemoteImagePlaceholder = "cid:velmor-remote-";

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
