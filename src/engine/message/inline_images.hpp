#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "mime/message.hpp"

namespace velmor {

struct InlineImage {
  std::string data_url;
  /// Its position among the message's attachments.
  std::size_t attachment = 0;
};

/// The images that a message carries for its HTML, by `inline_image_key`.
using InlineImageMap = std::unordered_map<std::string, InlineImage>;

/// A Content-ID, or what follows "cid:", without its angle brackets and in lower case.
std::string inline_image_key(std::string_view content_id);

/// The attachments that are images and have a Content-ID, as far as 10 MiB go. Of two with one key, the later stays.
InlineImageMap collect_inline_images(std::span<const mime::Attachment> attachments);

}  // namespace velmor
