#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/remote_images/embedding.hpp"
#include "engine/remote_images/image_download.hpp"

namespace velmor {

struct InlinedImages {
  std::string document;
  /// These two add up to the number of URLs.
  std::uint64_t blocked = 0;
  std::uint64_t loaded = 0;
};

/// Downloads the first 80 of `urls` and writes them into `document`, each in the place of its quoted placeholder, up to
/// 20 MiB of images and as far as `budget` goes. It cannot fail: an image that is left out keeps its placeholder, which
/// the document never loads. Takes no lock.
InlinedImages inline_remote_images(std::string_view document, std::span<const std::string> urls, EmbeddingBudget budget,
                                   const ImageNetwork& network);

}  // namespace velmor
