/*
 * Downloads the images, keeps by URL position those that fit and that the page may show, then
 * rebuilds the fragment in one pass with data URLs in place of placeholders. Choosing and writing
 * work on the same local copy of the budget, so the caller's own is untouched. The counts come
 * last, because only the writing step knows which images found room.
 */
#include "engine/remote_images/remote_images.hpp"

#include <algorithm>
#include <map>

namespace velmor {
namespace {

constexpr std::size_t kMaxDownloads = 80;
constexpr std::size_t kMaxTotalBytes = std::size_t{20} * 1024 * 1024;

struct Substitute {
  PageImage image;
  bool written = false;
};

/// By position in the list of URLs.
using Substitutes = std::map<std::size_t, Substitute>;

/// The images that fit together, as the page may show them; one that does not leaves its room to a later, smaller one.
Substitutes choose_images(const std::vector<std::optional<RemoteImage>>& images, EmbeddingBudget& budget) {
  Substitutes substitutes;
  std::size_t total = 0;
  for (std::size_t position = 0; position < images.size(); ++position) {
    const auto& image = images[position];
    // The total counts downloaded bytes, and only of images that were kept: with 18 MiB held, one
    // of 3 MiB is passed over and a later one of 2 MiB still fits.
    if (!image || total + image->bytes.size() > kMaxTotalBytes) continue;
    auto shown = page_image(image->mime_type, image->bytes, budget);
    if (!shown) continue;
    total += image->bytes.size();
    substitutes[position] = {std::move(*shown)};
  }
  return substitutes;
}

std::string substitute(std::string_view fragment, std::span<const RemoteImageSource> sources, Substitutes& substitutes,
                       EmbeddingBudget& budget) {
  std::string result;
  std::size_t copied = 0;
  for (const auto& [offset, position] : sources) {
    const auto found = substitutes.find(position);
    // The budget is spent per citation, so an image cited twice pays twice. A source passed over
    // here leaves `copied` alone, and the next copy carries its placeholder along unchanged.
    if (found == substitutes.end() || !budget.spend(found->second.image)) continue;
    result += fragment.substr(copied, offset - copied);
    result += found->second.image.data_url;
    found->second.written = true;
    copied = offset + remote_image_placeholder(position).size();
  }
  result += fragment.substr(copied);
  return result;
}

}  // namespace

InlinedImages inline_remote_images(std::string_view fragment, std::span<const RemoteImageSource> sources,
                                   std::span<const std::string> urls, EmbeddingBudget budget,
                                   const ImageNetwork& network) {
  auto substitutes =
      choose_images(download_remote_images(network, urls.first(std::min(urls.size(), kMaxDownloads))), budget);
  auto inlined = substitute(fragment, sources, substitutes, budget);
  // An image counts once however often it is cited. URLs past the download limit count as blocked:
  // 100 URLs with 70 written give 30.
  const auto loaded = static_cast<std::uint64_t>(
      std::ranges::count_if(substitutes, [](const auto& entry) { return entry.second.written; }));
  return {.fragment = std::move(inlined), .blocked = urls.size() - loaded, .loaded = loaded};
}

}  // namespace velmor
