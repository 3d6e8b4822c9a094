/*
 * Converts bytes to base64 text and back. Both directions push input into the low end of bits and
 * take output from its top, with pending counting the bits not yet used; older bits above those
 * are masked or cast away.
 */
#include "base/base64.hpp"

#include <array>
#include <cstdint>

namespace velmor {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kNotADigit = 0xFF;

constexpr auto kDigitValues = [] {
  std::array<std::uint8_t, 256> values{};
  values.fill(kNotADigit);
  for (std::uint8_t value = 0; const char digit : kAlphabet) values.at(static_cast<unsigned char>(digit)) = value++;
  return values;
}();

}  // namespace

std::string encode_base64(std::string_view bytes) {
  // Four characters for each started group of three bytes. Filled with '=' beforehand, so the
  // places never written are the padding: one byte gives two digits and "==".
  std::string text((bytes.size() + 2) / 3 * 4, '=');
  char* next = text.data();
  std::uint32_t bits = 0;
  unsigned pending = 0;
  for (const char byte : bytes) {
    bits = bits << 8U | static_cast<unsigned char>(byte);
    for (pending += 8; pending >= 6; pending -= 6) *next++ = kAlphabet[bits >> (pending - 6) & 0x3FU];
  }
  if (pending > 0) *next = kAlphabet[bits << (6 - pending) & 0x3FU];
  return text;
}

std::optional<std::string> decode_base64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // Removes two at most: in "A===" one '=' remains and is refused as a digit.
  for (int padding = 0; padding < 2 && text.ends_with('='); ++padding) text.remove_suffix(1);

  std::string bytes(text.size() * 3 / 4, '\0');
  char* next = bytes.data();
  std::uint32_t bits = 0;
  unsigned pending = 0;
  for (const char digit : text) {
    const std::uint8_t value = kDigitValues[static_cast<unsigned char>(digit)];
    if (value == kNotADigit) return std::nullopt;
    bits = bits << 6U | value;
    pending += 6;
    if (pending >= 8) {
      pending -= 8;
      *next++ = static_cast<char>(bits >> pending);
    }
  }
  // The leftover bits must be zero, so that each byte string has one spelling: "QQ==" gives "A",
  // while "QR==" is refused.
  if ((bits & ((1U << pending) - 1)) != 0) return std::nullopt;
  return bytes;
}

}  // namespace velmor
