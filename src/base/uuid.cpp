/*
 * Builds an identifier from 16 random bytes, of which six bits are overwritten to mark the version
 * and the variant, leaving 122 random.
 */
#include "base/uuid.hpp"

#include <array>
#include <cstdlib>
#include <span>

#include <fmt/format.h>
#include <openssl/rand.h>

namespace velmor {

std::string random_uuid() {
  std::array<unsigned char, 16> bytes{};
  // An identifier that repeats would overwrite somebody's event or contact.
  if (RAND_bytes(bytes.data(), bytes.size()) != 1) std::abort();
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0FU) | 0x40U);
  // The top two bits become 10: 0xFF turns into 0xBF, so the fourth group starts with 8, 9, a or
  // b.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3FU) | 0x80U);

  const auto hex = [&](std::size_t start, std::size_t count) {
    return fmt::format("{:02x}", fmt::join(std::span(bytes).subspan(start, count), ""));
  };
  return fmt::format("{}-{}-{}-{}-{}", hex(0, 4), hex(4, 2), hex(6, 2), hex(8, 2), hex(10, 6));
}

}  // namespace velmor
