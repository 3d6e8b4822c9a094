#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "base/text.hpp"

namespace velmor {

/// The rule for the names that the interface gives to drafts, attachments and sends. They are safe as file names.
constexpr bool is_valid_client_id(std::string_view id) {
  constexpr std::size_t kMaxLength = 80;
  return !id.empty() && id.size() <= kMaxLength &&
         std::ranges::all_of(id, [](char c) { return is_ascii_alphanumeric(c) || c == '-'; });
}

}  // namespace velmor
