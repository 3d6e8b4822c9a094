/*
 * Converts mailbox names between UTF-8 and the modified UTF-7 that IMAP uses. Encoding goes
 * through UTF-16: printable ASCII is copied, and everything else gathers in a pending run that is
 * written in base 64 between '&' and '-'. Decoding cuts the name at those two marks and turns each
 * run back into UTF-8, or copies it unchanged if it is malformed.
 */
#include "engine/folders/utf7.hpp"

#include <cstdint>
#include <optional>

#include "base/text.hpp"

namespace velmor {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+,";
constexpr int kDigitBits = 6;
constexpr int kUnitBits = 16;

constexpr bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

/// Appends the pending units as one run, and empties them.
void encode_utf7_run(std::u16string& units, std::string& name) {
  if (units.empty()) return;
  const auto digit = [](std::uint32_t value) { return kAlphabet[value % kAlphabet.size()]; };
  std::uint32_t bits = 0;
  int count = 0;
  name += '&';
  for (const char16_t unit : units) {
    bits = bits << kUnitBits | unit;
    // At most 4 bits are left over from one unit to the next, so 20 live bits fit in 32 and the
    // modulo in digit drops the stale ones above. For é (0x00E9) the loop writes A and O and
    // leaves 4 bits; the padding below adds k, giving "&AOk-".
    for (count += kUnitBits; count >= kDigitBits; count -= kDigitBits) name += digit(bits >> (count - kDigitBits));
  }
  if (count > 0) name += digit(bits << (kDigitBits - count));
  name += '-';
  units.clear();
}

/// Bits that make no whole unit are dropped.
std::optional<std::u16string> decode_units(std::string_view run) {
  std::u16string units;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : run) {
    const auto digit = kAlphabet.find(c);
    if (digit == std::string_view::npos) return std::nullopt;
    bits = bits << kDigitBits | static_cast<std::uint32_t>(digit);
    count += kDigitBits;
    if (count < kUnitBits) continue;
    count -= kUnitBits;
    // The reverse of the above: A, O, k are 0, 14, 36, so bits is 932 after 18 bits, and dropping
    // the last 2 gives 0xE9.
    units += static_cast<char16_t>(bits >> count);
  }
  return units;
}

std::optional<std::string> decode_run(std::string_view run) {
  // "&-" stands for a plain ampersand.
  if (run.empty()) return "&";
  const auto units = decode_units(run);
  if (!units) return std::nullopt;
  std::string text;
  for (auto unit = units->begin(); unit != units->end(); ++unit) {
    char32_t character = *unit;
    if (is_low_surrogate(*unit)) return std::nullopt;
    if (is_high_surrogate(*unit)) {
      if (++unit == units->end() || !is_low_surrogate(*unit)) return std::nullopt;
      // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      character = 0x10000 + ((character - 0xD800) << 10) + (*unit - 0xDC00U);
    }
    append_utf8(text, character);
  }
  return text;
}

}  // namespace

std::string encode_modified_utf7(std::string_view text) {
  std::string name;
  std::u16string pending;
  for (const char16_t unit : to_utf16(text)) {
    if (unit < u' ' || unit > u'~') {
      pending += unit;
      continue;
    }
    // Flushing before each printable character keeps the text in order.
    encode_utf7_run(pending, name);
    name += static_cast<char>(unit);
    if (unit == u'&') name += '-';
  }
  encode_utf7_run(pending, name);
  return name;
}

std::string decode_modified_utf7(std::string_view name) {
  std::string text;
  while (true) {
    const auto open = name.find('&');
    const auto close = name.find('-', open);
    // Covers both ends: without '&', open is npos and the second find fails too; an '&' that is
    // never closed leaves the rest as it is.
    if (close == std::string_view::npos) return text.append(name);
    const auto decoded = decode_run(name.substr(open + 1, close - open - 1));
    // A run that fails to decode is copied with its '&' and '-', so nothing of the name is lost.
    text += name.substr(0, decoded ? open : close + 1);
    text += decoded.value_or("");
    name.remove_prefix(close + 1);
  }
}

}  // namespace velmor
