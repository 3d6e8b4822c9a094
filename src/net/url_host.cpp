/*
 * Turns the host part of a URL into one canonical text, or nothing. A web host is percent-decoded,
 * mapped to lower-case ASCII and checked for delimiters, and only then taken for a domain or an
 * IPv4 address by its last label. An opaque host is only checked and encoded. Both readers send a
 * text that starts with '[' to the same IPv6 reader.
 */
#include "net/url_host.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>

#include <unicode/bytestream.h>
#include <unicode/idna.h>

#include "base/percent_encoding.hpp"
#include "base/text.hpp"
#include "net/ip_address.hpp"

namespace velmor::net {
namespace {

using namespace std::string_view_literals;

// The `sv` suffix keeps the length: read as a plain C string, this would end at its leading NUL
// and forbid nothing.
constexpr auto kForbiddenInHost = "\0\t\n\r #/:<>?@[\\]^|"sv;
constexpr EscapeSet kForbiddenInDomain{" #/:<>?@[\\]^|%"};
constexpr EscapeSet kOpaqueHostSet{""};

// Normalising and Punycode are quadratic, and the DNS knows no name beyond 253 bytes.
constexpr std::size_t kMaxInternationalDomainBytes = 253;

// The URL Standard turns off the hyphen and length checks of UTS 46, which ICU always makes.
constexpr std::uint32_t kToleratedIdnaErrors = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                               UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                               UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

// Made once, on first use. Null when ICU could not make it, which `domain_to_ascii` checks.
const icu::IDNA* idna() {
  static const std::unique_ptr<const icu::IDNA> instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<const icu::IDNA>{icu::IDNA::createUTS46Instance(
        UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII, status)};
  }();
  return instance.get();
}

std::optional<std::string> domain_to_ascii(std::string_view domain) {
  auto lowered = ascii_lower(domain);
  // Plain ASCII names skip ICU. One with "xn--" goes through it, so that its Punycode is
  // validated.
  if (is_ascii(lowered) && !lowered.contains("xn--")) return lowered;
  if (domain.size() > kMaxInternationalDomainBytes || idna() == nullptr) return std::nullopt;

  std::string ascii;
  icu::StringByteSink<std::string> sink{&ascii};
  icu::IDNAInfo info;
  UErrorCode status = U_ZERO_ERROR;
  idna()->nameToASCII_UTF8(lowered, sink, info, status);
  if (U_FAILURE(status) != 0 || (info.getErrors() & ~kToleratedIdnaErrors) != 0) return std::nullopt;
  return ascii;
}

/// A decimal, octal ("017") or hexadecimal ("0xf") number; one too large for 64 bits reads as the largest.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view text) {
  if (text == "0x") return 0;
  int base = text.starts_with('0') ? 8 : 10;
  if (text.starts_with("0x")) {
    base = 16;
    text.remove_prefix(2);
  }
  // On overflow `from_chars` leaves the number as it was but moves past all the digits, so the
  // preset maximum comes back. "08" stops at the 8, which is not octal, and gives nothing.
  auto number = UINT64_MAX;
  const char* const end = text.data() + text.size();
  if (text.empty() || std::from_chars(text.data(), end, number, base).ptr != end) return std::nullopt;
  return number;
}

bool ends_in_number(std::string_view labels) {
  const auto last = labels.substr(labels.rfind('.') + 1);
  return !last.empty() && (std::ranges::all_of(last, is_ascii_digit) || parse_ipv4_number(last));
}

/// One to four numbers, of which the last fills all the bytes that the others leave.
std::optional<std::string> parse_numeric_host(std::string_view labels) {
  if (std::ranges::count(labels, '.') > 3) return std::nullopt;
  const auto numbers = split(labels, ".");
  IpAddress address;
  for (const auto& digits : numbers) {
    // In "127.1", 127 takes one byte and the 1 fills the other 24 bits: 127.0.0.1. "256.1" fails,
    // as 256 needs more than 8 bits.
    auto bits = 8 * (&digits == &numbers.back() ? kIpv4Size - address.size() : 1);
    const auto number = parse_ipv4_number(digits);
    if (!number || *number >> bits != 0) return std::nullopt;
    for (; bits > 0; bits -= 8) address.push_back(static_cast<std::uint8_t>(*number >> (bits - 8)));
  }
  return ip_address_text(address);
}

std::optional<std::string> parse_bracketed_host(std::string_view text) {
  if (!text.ends_with(']') || !text.contains(':')) return std::nullopt;
  const auto address = parse_ip_address(text.substr(1, text.size() - 2));
  if (!address) return std::nullopt;
  return "[" + ip_address_text(*address) + "]";
}

}  // namespace

std::optional<std::string> parse_web_host(std::string_view text) {
  if (text.starts_with('[')) return parse_bracketed_host(text);
  auto domain = domain_to_ascii(percent_decode(text));
  if (!domain || domain->empty()) return std::nullopt;
  // Checked after decoding and mapping, as these can bring out a delimiter: "a%2Fb" becomes "a/b".
  if (std::ranges::any_of(*domain, [](char c) { return kForbiddenInDomain.contains(c); })) return std::nullopt;

  std::string_view labels = *domain;
  if (labels.ends_with('.')) labels.remove_suffix(1);
  // A final dot stays on a domain, but "1.2.3.4." loses it.
  return ends_in_number(labels) ? parse_numeric_host(labels) : domain;
}

std::optional<std::string> parse_opaque_host(std::string_view text) {
  if (text.starts_with('[')) return parse_bracketed_host(text);
  if (text.find_first_of(kForbiddenInHost) != std::string_view::npos) return std::nullopt;
  return percent_encode(text, kOpaqueHostSet);
}

}  // namespace velmor::net
