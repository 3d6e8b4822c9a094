#include "engine/remote_images/embedding.hpp"

#include <fmt/format.h>

#include "base/base64.hpp"

namespace velmor {

std::string remote_image_placeholder(std::size_t position) { return fmt::format("cid:velmor-remote-{}", position); }

std::string data_url(std::string_view mime_type, std::string_view bytes) {
  return fmt::format("data:{};base64,{}", mime_type, encode_base64(bytes));
}

bool EmbeddingBudget::spend(std::size_t bytes) {
  if (bytes > left_) return false;
  left_ -= bytes;
  return true;
}

}  // namespace velmor
