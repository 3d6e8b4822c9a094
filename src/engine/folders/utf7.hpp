#pragma once

#include <string>
#include <string_view>

/// Mailbox names in modified UTF-7 (RFC 3501, section 5.1.3).
namespace velmor {

std::string encode_modified_utf7(std::string_view text);

/// Lenient: what cannot be decoded is kept as it stands.
std::string decode_modified_utf7(std::string_view name);

}  // namespace velmor
