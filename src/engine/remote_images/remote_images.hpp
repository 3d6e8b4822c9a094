#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/remote_images/embedding.hpp"
#include "engine/remote_images/image_download.hpp"

namespace velmor {

struct InlinedImages {
  std::string fragment;
  /// These two add up to the number of URLs.
  std::uint64_t blocked = 0;
  std::uint64_t loaded = 0;
};

/// Downloads the first 80 of `urls` and writes them into the sanitised `fragment`, each at the `sources` that cite it
/// (in the order of the fragment), up to 20 MiB of images and as far as `budget` goes, as the page may show them
/// (`page_image`). Nothing else of the fragment
/// changes. It cannot fail: an image that is left out keeps its placeholder, which the document never loads. Takes no
/// lock.
InlinedImages inline_remote_images(std::string_view fragment, std::span<const RemoteImageSource> sources,
                                   std::span<const std::string> urls, EmbeddingBudget budget,
                                   const ImageNetwork& network);

}  // namespace velmor
