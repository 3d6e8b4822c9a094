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

// The blocks that the IANA IPv4 Special-Purpose Address Registry does not mark globally reachable, and multicast. The
// two anycast addresses of 192.0.0.0/24 that it does mark lead to the nearest PCP or TURN server, which is often the
// home router: the whole block goes.
constexpr auto kNotGlobalIpv4 = std::to_array<Range>({
    {{0}, 8},              // This network.
    {{10}, 8},             // Private.
    {{100, 64}, 10},       // Shared address space.
    {{127}, 8},            // Loopback.
    {{169, 254}, 16},      // Link-local.
    {{172, 16}, 12},       // Private.
    {{192, 0, 0}, 24},     // IETF protocol assignments.
    {{192, 0, 2}, 24},     // Documentation.
    {{192, 88, 99}, 24},   // The former 6to4 relay anycast.
    {{192, 168}, 16},      // Private.
    {{198, 18}, 15},       // Benchmarking.
    {{198, 51, 100}, 24},  // Documentation.
    {{203, 0, 113}, 24},   // Documentation.
    {{224}, 4},            // Multicast.
    {{240}, 4},            // Reserved, and the broadcast address.
});

enum class Reach : std::uint8_t { Refused, ByIpv4, Global };

struct Ipv6Rule {
  Range range;
  Reach reach;
  /// Where the IPv4 address lies, for `Reach::ByIpv4`.
  std::size_t ipv4_at = 0;
};

// The first rule that holds the address decides; one that no rule holds is refused. Only 2000::/3 is handed out as
// global unicast: the rest of the space is reserved, local or multicast (the IPv4-compatible and -translated forms,
// site-local, the discard prefix and all). Inside it go the blocks that the IANA IPv6 Special-Purpose Address Registry
// does not mark globally reachable. The whole of 2001::/23 goes: what it marks reachable there is anycast and overlay
// identifiers, where no picture is ever kept, and Teredo, which hides its IPv4 addresses.
constexpr auto kIpv6Rules = std::to_array<Ipv6Rule>({
    // Mapped: the socket dials the IPv4 address itself.
    {{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}, 96}, Reach::ByIpv4, 12},
    // NAT64's well-known prefix reaches the IPv4 address that it ends with; its local-use prefix stays refused.
    {{{0, 0x64, 0xFF, 0x9B, 0, 0, 0, 0, 0, 0, 0, 0}, 96}, Reach::ByIpv4, 12},
    // 6to4 carries the IPv4 address of its relay right after the prefix.
    {{{0x20, 0x02}, 16}, Reach::ByIpv4, 2},
    {{{0x20, 0x01}, 23}, Reach::Refused},              // IETF protocol assignments, Teredo included.
    {{{0x20, 0x01, 0x0D, 0xB8}, 32}, Reach::Refused},  // Documentation.
    {{{0x3F, 0xFF}, 20}, Reach::Refused},              // Documentation.
    {{{0x20}, 3}, Reach::Global},
});

bool is_public_ipv4(std::span<const std::uint8_t> address) {
  return std::ranges::none_of(kNotGlobalIpv4, [&](const Range& range) { return range.contains(address); });
}

bool is_public_ipv6(std::span<const std::uint8_t> address) {
  const auto rule =
      std::ranges::find_if(kIpv6Rules, [&](const Ipv6Rule& candidate) { return candidate.range.contains(address); });
  if (rule == kIpv6Rules.end()) return false;
  switch (rule->reach) {
    case Reach::Refused: return false;
    case Reach::ByIpv4: return is_public_ipv4(address.subspan(rule->ipv4_at, net::kIpv4Size));
    case Reach::Global: return true;
  }
  return false;
}

}  // namespace

bool is_public_ip(std::span<const std::uint8_t> address) {
  if (address.size() == net::kIpv4Size) return is_public_ipv4(address);
  return address.size() == net::kIpv6Size && is_public_ipv6(address);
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
