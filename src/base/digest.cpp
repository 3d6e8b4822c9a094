/*
 * Computes the digests used for names and content. name_digest runs OpenSSL's SipHash and packs
 * its eight bytes into an integer, which name_digest_text prints; sha256 is independent of both.
 */
#include "base/digest.hpp"

#include <array>
#include <cstdlib>
#include <ranges>

#include <fmt/format.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include "base/handle.hpp"

namespace velmor {
namespace {

const unsigned char* bytes_of(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

std::uint64_t name_digest(std::string_view name) {
  // Fetched once, on the first call, and kept for the life of the process.
  static EVP_MAC* const kSipHash = EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_SIPHASH, nullptr);
  constexpr std::array<unsigned char, 16> kKey{};
  constexpr unsigned char kTerminator = 0xFF;

  std::array<unsigned char, 8> digest{};
  // The parameters below hold pointers to these locals, not copies, so the locals must live until
  // EVP_MAC_init has read them. EVP_MAC_final later writes the length to size as well.
  std::size_t size = digest.size();
  unsigned compression_rounds = 1;
  unsigned finalisation_rounds = 3;
  const std::array parameters{OSSL_PARAM_construct_size_t(OSSL_MAC_PARAM_SIZE, &size),
                              OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_C_ROUNDS, &compression_rounds),
                              OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_D_ROUNDS, &finalisation_rounds),
                              OSSL_PARAM_construct_end()};
  const Handle<EVP_MAC_CTX, EVP_MAC_CTX_free> mac(kSipHash != nullptr ? EVP_MAC_CTX_new(kSipHash) : nullptr);
  // Going on without the digest would give every cache the same file.
  if (!mac || EVP_MAC_init(mac.get(), kKey.data(), kKey.size(), parameters.data()) != 1 ||
      EVP_MAC_update(mac.get(), bytes_of(name), name.size()) != 1 || EVP_MAC_update(mac.get(), &kTerminator, 1) != 1 ||
      EVP_MAC_final(mac.get(), digest.data(), &size, digest.size()) != 1) {
    std::abort();
  }

  std::uint64_t value = 0;
  // Reads the digest as little-endian on every machine: the first byte ends up lowest, so 01
  // followed by seven zero bytes gives 1.
  for (const unsigned char byte : std::views::reverse(digest)) value = value << 8U | byte;
  return value;
}

std::string name_digest_text(std::string_view name) { return fmt::format("{:016x}", name_digest(name)); }

// Returns raw bytes, not hexadecimal text, so the string may contain zero bytes.
std::string sha256(std::string_view bytes) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(bytes_of(bytes), bytes.size(), digest.data());
  return {digest.begin(), digest.end()};
}

}  // namespace velmor
