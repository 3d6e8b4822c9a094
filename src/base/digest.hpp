#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmor {

/// SipHash-1-3 with zero keys over the name and one 0xFF byte. Stored files are named by it: it must never change.
std::uint64_t name_digest(std::string_view name);

/// The same digest as 16 lower-case hexadecimal digits.
std::string name_digest_text(std::string_view name);

/// The 32 bytes of the SHA-256 digest.
std::string sha256(std::string_view bytes);

}  // namespace velmor
