#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmor::mime {

/// An RFC 2047 "=?charset?encoding?payload?=". Spaces are tolerated in its payload, since senders write them.
struct EncodedWord {
  std::string_view whole;
  std::string_view charset;
  bool is_base64 = false;
  std::string_view payload;
};

/// The encoded word with which `text` begins.
std::optional<EncodedWord> leading_encoded_word(std::string_view text);

/// Header text with its encoded words decoded, as valid UTF-8.
std::string decode_header_text(std::string_view text);

}  // namespace velmor::mime
