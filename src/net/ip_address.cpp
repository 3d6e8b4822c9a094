#include "net/ip_address.hpp"

#include <array>
#include <span>

#include <fmt/format.h>

#include "base/text.hpp"

namespace velmor::net {
namespace {

constexpr std::size_t kMaxAddressLength = 45;

std::optional<IpAddress> parse_ipv4(std::string_view text) {
  IpAddress address;
  for (const auto digits : split(text, ".")) {
    const auto byte = parse_integer<std::uint8_t>(digits);
    if (!byte || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    address.push_back(*byte);
  }
  if (address.size() != kIpv4Size) return std::nullopt;
  return address;
}

/// The bytes of the groups on one side of "::"; the last four may be written as an IPv4 address.
std::optional<IpAddress> parse_groups(std::string_view text) {
  IpAddress bytes;
  if (text.empty()) return bytes;
  const auto fields = split(text, ":");
  for (const auto& field : fields) {
    if (const auto group = parse_integer<std::uint16_t>(field, 16); group && field.size() <= 4) {
      bytes.push_back(static_cast<std::uint8_t>(*group >> 8U));
      bytes.push_back(static_cast<std::uint8_t>(*group));
    } else if (const auto ipv4 = parse_ipv4(field); ipv4 && &field == &fields.back()) {
      bytes.insert(bytes.end(), ipv4->begin(), ipv4->end());
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

std::optional<IpAddress> parse_ipv6(std::string_view text) {
  const auto gap = text.find("::");
  const bool has_gap = gap != std::string_view::npos;
  auto address = parse_groups(has_gap ? text.substr(0, gap) : "");
  const auto tail = parse_groups(has_gap ? text.substr(gap + 2) : text);
  if (!address || !tail || (has_gap && text.find('.') < gap)) return std::nullopt;

  const auto size = address->size() + tail->size();
  if (has_gap ? size >= kIpv6Size : size != kIpv6Size) return std::nullopt;
  address->resize(kIpv6Size - tail->size());
  address->insert(address->end(), tail->begin(), tail->end());
  return address;
}

std::string ipv6_text(std::span<const int> groups) {
  std::size_t gap_start = 0;
  std::size_t gap_size = 0;
  for (std::size_t i = 0, zeros = 0; i < groups.size(); ++i) {
    zeros = groups[i] == 0 ? zeros + 1 : 0;
    if (zeros > gap_size) {
      gap_size = zeros;
      gap_start = i + 1 - zeros;
    }
  }
  if (gap_size < 2) return fmt::format("{:x}", fmt::join(groups, ":"));
  return fmt::format("{:x}::{:x}", fmt::join(groups.first(gap_start), ":"),
                     fmt::join(groups.subspan(gap_start + gap_size), ":"));
}

}  // namespace

std::optional<IpAddress> parse_ip_address(std::string_view text) {
  if (text.size() > kMaxAddressLength) return std::nullopt;
  return text.contains(':') ? parse_ipv6(text) : parse_ipv4(text);
}

std::string ip_address_text(const IpAddress& address) {
  if (address.size() == kIpv4Size) return fmt::format("{}", fmt::join(address, "."));
  std::array<int, kIpv6Size / 2> groups{};
  for (std::size_t i = 0; i < groups.size(); ++i) groups[i] = address[2 * i] * 256 + address[2 * i + 1];
  return ipv6_text(groups);
}

}  // namespace velmor::net
