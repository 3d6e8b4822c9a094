#pragma once

#include <string>
#include <string_view>

namespace velmor::mime {

/// `bytes` as valid UTF-8, with U+FFFD for what `charset` cannot explain. Where the charset is missing, unknown or
/// ASCII, the bytes are taken for UTF-8 when they are valid as such, and for Windows-1252 otherwise.
std::string decode_charset(std::string_view bytes, std::string_view charset = {});

}  // namespace velmor::mime
