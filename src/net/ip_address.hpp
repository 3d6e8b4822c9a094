#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::net {

constexpr std::size_t kIpv4Size = 4;
constexpr std::size_t kIpv6Size = 16;

/// The 4 or 16 bytes of an address, in network order.
using IpAddress = std::vector<std::uint8_t>;

/// Reads the usual notations only: four decimal numbers, or IPv6 without brackets or zone.
std::optional<IpAddress> parse_ip_address(std::string_view text);

/// Dotted decimal, or the shortest hexadecimal form without brackets.
std::string ip_address_text(const IpAddress& address);

}  // namespace velmor::net
