#include "engine/remote_images/remote_images.hpp"

#include <algorithm>
#include <map>

#include <fmt/format.h>

namespace velmor {
namespace {

constexpr std::size_t kMaxDownloads = 80;
constexpr std::size_t kMaxTotalBytes = std::size_t{20} * 1024 * 1024;

struct Substitute {
  std::string data_url;
  bool written = false;
};

/// By placeholder.
using Substitutes = std::map<std::string, Substitute, std::less<>>;

/// The images that fit together; one that does not leaves its room to a later, smaller one.
Substitutes choose_images(const std::vector<std::optional<RemoteImage>>& images) {
  Substitutes substitutes;
  std::size_t total = 0;
  for (std::size_t position = 0; position < images.size(); ++position) {
    const auto& image = images[position];
    if (!image || total + image->bytes.size() > kMaxTotalBytes) continue;
    total += image->bytes.size();
    substitutes[fmt::format("{}{}", kRemoteImagePlaceholder, position)] = {data_url(image->mime_type, image->bytes)};
  }
  return substitutes;
}

std::string substitute(std::string_view document, Substitutes& substitutes, EmbeddingBudget& budget) {
  const auto opening = fmt::format("\"{}", kRemoteImagePlaceholder);
  std::string result;
  for (auto quote = document.find(opening); quote != std::string_view::npos; quote = document.find(opening)) {
    result += document.substr(0, quote + 1);
    document.remove_prefix(quote + 1);
    const auto found = substitutes.find(document.substr(0, document.find('"')));
    if (found == substitutes.end() || !budget.spend(found->second.data_url.size())) continue;

    auto& [placeholder, image] = *found;
    document.remove_prefix(placeholder.size());
    result += image.data_url;
    image.written = true;
  }
  result += document;
  return result;
}

}  // namespace

InlinedImages inline_remote_images(std::string_view document, std::span<const std::string> urls, EmbeddingBudget budget,
                                   const ImageNetwork& network) {
  auto substitutes = choose_images(download_remote_images(network, urls.first(std::min(urls.size(), kMaxDownloads))));
  auto inlined = substitute(document, substitutes, budget);
  const auto loaded = static_cast<std::uint64_t>(
      std::ranges::count_if(substitutes, [](const auto& entry) { return entry.second.written; }));
  return {.document = std::move(inlined), .blocked = urls.size() - loaded, .loaded = loaded};
}

}  // namespace velmor
