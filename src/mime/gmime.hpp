#pragma once

/// The adapter over GMime's decoders; no other file sees the library.
///
/// Its message parser is not used: it builds objects for any number of parts and headers, recurses on nested address
/// groups, and cannot give an attached message back byte for byte.

#include <optional>
#include <string>
#include <string_view>

namespace velmor::mime {

/// Header text with its RFC 2047 encoded words decoded, as valid UTF-8.
std::string decode_header_text(std::string_view text);

/// An RFC 5322 date as RFC 3339 text in its own offset, "Z" for zero; nothing when it is no date.
std::optional<std::string> decode_date(std::string_view value);

/// The parameter `name` of a Content-Type or Content-Disposition value, its RFC 2231 pieces joined and decoded, as
/// valid UTF-8; nothing when it is absent or empty.
std::optional<std::string> decode_parameter(std::string_view value, const char* name);

/// The bytes that `body` stands for under a Content-Transfer-Encoding; an unknown one leaves them as they are.
std::string decode_transfer(std::string_view body, std::string_view encoding);

}  // namespace velmor::mime
