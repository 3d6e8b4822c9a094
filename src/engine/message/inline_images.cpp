/*
 * Collects a message's pictures under normalized Content-IDs, so that references in its HTML can
 * be matched to them.
 */
#include "engine/message/inline_images.hpp"

#include "base/text.hpp"

namespace velmor {
namespace {

constexpr std::size_t kMaxInlineImageBytes = std::size_t{10} * 1024 * 1024;

}  // namespace

std::string inline_image_key(std::string_view content_id) {
  // `<Ab@C>` gives first 1 and last 4, hence 4 characters: `ab@c`. Brackets alone, or nothing,
  // give an empty key.
  const auto first = content_id.find_first_not_of("<>");
  if (first == std::string_view::npos) return "";
  return ascii_lower(content_id.substr(first, content_id.find_last_not_of("<>") + 1 - first));
}

InlineImageMap collect_inline_images(std::span<const mime::Attachment> attachments, EmbeddingBudget& budget) {
  InlineImageMap images;
  auto bytes_left = kMaxInlineImageBytes;
  for (std::size_t position = 0; position < attachments.size(); ++position) {
    const auto& part = attachments[position];
    // A picture too large for the rest is skipped without ending the search: after 7 MiB, one of 4
    // is passed over and one of 3 still fits.
    if (!part.content_id || !part.type || part.type->type != "image" || part.content.size() > bytes_left) continue;
    bytes_left -= part.content.size();
    auto key = inline_image_key(*part.content_id);
    // A picture that cannot be shown takes the place of the one before it all the same.
    auto image = page_image(part.mime_type(), part.content, budget);
    if (!image) {
      images.erase(key);
      continue;
    }
    images[std::move(key)] = {.image = std::move(*image), .attachment = position};
  }
  return images;
}

}  // namespace velmor
