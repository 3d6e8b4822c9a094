#include "engine/remote_images/public_address.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "net/ip_address.hpp"

namespace velmor {
namespace {

struct Range {
  std::array<std::uint8_t, net::kIpv6Size> first;
  std::size_t prefix_bits;

  [[nodiscard]] bool contains(std::span<const std::uint8_t> address) const {
    const auto whole = prefix_bits / 8;
    const auto left = prefix_bits % 8;
    return std::ranges::equal(address.first(whole), std::span{first}.first(whole)) &&
           (left == 0 || (address[whole] ^ first[whole]) >> (8 - left) == 0);
  }
};

constexpr auto kPrivateIpv4 = std::to_array<Range>({
    {{0}, 8},                    // This network.
    {{10}, 8},                   // Private.
    {{100, 64}, 10},             // Shared address space.
    {{127}, 8},                  // Loopback.
    {{169, 254}, 16},            // Link-local.
    {{172, 16}, 12},             // Private.
    {{192, 0, 2}, 24},           // Documentation.
    {{192, 168}, 16},            // Private.
    {{198, 51, 100}, 24},        // Documentation.
    {{203, 0, 113}, 24},         // Documentation.
    {{255, 255, 255, 255}, 32},  // Broadcast.
});

constexpr auto kPrivateIpv6 = std::to_array<Range>({
    {{0}, 127},          // Unspecified and loopback.
    {{0xFC}, 7},         // Unique local.
    {{0xFE, 0x80}, 10},  // Link-local.
});

constexpr Range kMappedIpv4{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}, 96};

}  // namespace

bool is_public_ip(std::span<const std::uint8_t> address) {
  if (address.size() == net::kIpv6Size && kMappedIpv4.contains(address)) address = address.last(net::kIpv4Size);
  const auto holds_it = [&](const Range& range) { return range.contains(address); };
  if (address.size() == net::kIpv4Size) return std::ranges::none_of(kPrivateIpv4, holds_it);
  return address.size() == net::kIpv6Size && std::ranges::none_of(kPrivateIpv6, holds_it);
}

bool is_public_http_url(const net::Url& url) {
  if ((url.scheme() != "http" && url.scheme() != "https") || url.has_credentials() || !url.host()) return false;
  std::string_view host = *url.host();
  if (host.starts_with('[')) host = host.substr(1, host.size() - 2);
  while (host.ends_with('.')) host.remove_suffix(1);
  if (const auto address = net::parse_ip_address(host)) return is_public_ip(*address);
  return host.contains('.') && !host.ends_with(".localhost") && !host.ends_with(".local");
}

}  // namespace velmor
