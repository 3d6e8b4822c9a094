/*
 * Checks which IP addresses and URL hosts count as public. The lists hold addresses at the edges
 * of the refused blocks and just outside them, and the tests split them at single spaces, so a
 * string literal that is continued on the next line must end in one. Bare addresses go to
 * is_public_ip and whole URLs to is_public_http_url, which also looks at the scheme and at what
 * precedes the host.
 */
#include "engine/remote_images/public_address.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/text.hpp"
#include "net/ip_address.hpp"

namespace velmor::test {
namespace {

bool is_public(const std::string& url) { return is_public_http_url(net::Url::parse(url).value()); }

bool is_public_address(std::string_view text) { return is_public_ip(net::parse_ip_address(text).value()); }

// Each block that is not globally reachable, at both of its ends where it has two.
constexpr std::string_view kNotGlobalIpv4 =
    "0.0.0.0 0.255.255.255 10.0.0.0 10.255.255.255 100.64.0.0 100.127.255.255 127.0.0.1 127.255.255.255 "
    "169.254.0.0 169.254.255.255 172.16.0.0 172.31.255.255 192.0.0.0 192.0.0.9 192.0.0.255 192.0.2.0 "
    "192.0.2.255 192.88.99.0 192.88.99.255 192.168.0.0 192.168.255.255 198.18.0.0 198.19.255.255 "
    "198.51.100.0 198.51.100.255 203.0.113.0 203.0.113.255 224.0.0.1 239.255.255.255 240.0.0.0 "
    "255.255.255.254 255.255.255.255";
// 1fff::1 and 4000::1 lie just below and just above 2000::/3, the block of global unicast
// addresses.
constexpr std::string_view kNotGlobalIpv6 =
    ":: ::1 ::2 100:: 100::ffff fc00:: fdff::1 fe80::1 febf::1 fec0::1 feff::1 ff02::1 ff0e::1 2001:: "
    "2001:0:4136::1 2001:1::1 2001:2::1 2001:1ff::1 2001:db8:: 2001:db8:ff::1 3fff::1 3fff:fff::1 4000::1 "
    "1fff::1 64:ff9b:1::a00:1 64:ff9b:1:ff::1";
// Mapped, compatible, translated, NAT64 and 6to4 addresses of IPv4 addresses that are not public.
constexpr std::string_view kStandingForNotGlobalIpv4 =
    "::ffff:127.0.0.1 ::ffff:10.0.0.1 ::ffff:198.18.0.1 ::ffff:224.0.0.1 ::7f00:1 ::a00:1 ::8.8.8.8 "
    "::ffff:0:7f00:1 ::ffff:0:808:808 64:ff9b::a00:1 64:ff9b::7f00:1 64:ff9b::c000:201 2002:7f00:1::1 "
    "2002:a00:1:: 2002:c0a8:101::1 2002:e000:1::1";
// What lies just outside those blocks, and IPv6 that stands for public IPv4.
constexpr std::string_view kGlobal =
    "1.1.1.1 8.8.8.8 11.0.0.0 100.63.255.255 100.128.0.0 126.255.255.255 128.0.0.0 169.253.255.255 "
    "169.255.0.0 172.15.255.255 172.32.0.0 192.0.1.0 192.0.3.0 192.31.196.1 192.88.98.255 192.88.100.0 "
    "192.167.255.255 192.169.0.0 198.17.255.255 198.20.0.0 198.51.99.255 203.0.112.255 223.255.255.255 "
    "2000::1 2001:200::1 2001:4860::8888 2001:db7:ffff::1 2001:db9::1 2400:cb00::1 2620:4f:8000::1 "
    "2a00:1450::1 3ffe::1 3fff:1000::1 ::ffff:8.8.8.8 64:ff9b::808:808 2002:808:808::1";
// As URLs write them.
constexpr std::string_view kLocalHosts =
    "0 0x7f.1 2130706433 10.1.2.3 100.127.255.255 169.254.1.1 172.31.0.1 192.0.2.1 192.168.0.10 "
    "198.51.100.1 203.0.113.1 255.255.255.255 127.0.0.1.. [::] [::1] [febf::1] [fd00::1] "
    "[::ffff:192.168.1.1] [::7f00:1] [::127.0.0.1] [64:ff9b::a00:1] [2002:7f00:1::] [::ffff:0:127.0.0.1] "
    "LOCALHOST. a.localhost nas.local intranet user@example.org :secret@example.org";
constexpr std::string_view kPublicHosts =
    "8.8.8.8 0x8.8.8.8 134744072 100.128.0.1 172.32.0.1 [2001:4860::8888] [::ffff:8.8.8.8] "
    "[64:ff9b::8.8.8.8] local.example.org.";

TEST(PublicAddress, RefusesEveryAddressThatIsNotGloballyReachable) {
  for (const auto addresses : {kNotGlobalIpv4, kNotGlobalIpv6, kStandingForNotGlobalIpv4}) {
    for (const auto address : split(addresses, " ")) EXPECT_FALSE(is_public_address(address)) << address;
  }
  for (const auto address : split(kGlobal, " ")) EXPECT_TRUE(is_public_address(address)) << address;
}

TEST(PublicAddress, JudgesTheHostOfAUrlInEverySpelling) {
  // 2130706433 is 0x7f000001, or 127.0.0.1. The two entries for example.org are refused for the
  // user or password before the host, not for the name.
  for (const auto host : split(kLocalHosts, " ")) EXPECT_FALSE(is_public(fmt::format("http://{}/a.png", host))) << host;
  EXPECT_FALSE(is_public("ftp://example.org/a.png"));
  for (const auto host : split(kPublicHosts, " "))
    EXPECT_TRUE(is_public(fmt::format("https://{}/a.png", host))) << host;
}

}  // namespace
}  // namespace velmor::test
