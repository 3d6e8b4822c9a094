#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/remote_images/embedding.hpp"
#include "mime/message.hpp"

namespace velmor {

struct InlineImage {
  PageImage image;
  /// Its position among the message's attachments.
  std::size_t attachment = 0;
};

/// The images that a message carries for its HTML, by `inline_image_key`.
using InlineImageMap = std::unordered_map<std::string, InlineImage>;

/// A Content-ID, or what follows "cid:", without its angle brackets and in lower case.
std::string inline_image_key(std::string_view content_id);

/// The attachments that are images and have a Content-ID, as far as 10 MiB go, as the page may show them
/// (`page_image`): a drawing is drawn within `budget`'s time, and a kind whose size cannot be read is left to be listed
/// with the attachments. Of two with one key, the later stays.
InlineImageMap collect_inline_images(std::span<const mime::Attachment> attachments, EmbeddingBudget& budget);

}  // namespace velmor
