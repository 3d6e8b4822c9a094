#include "engine/remote_images/public_address.hpp"

#include <gtest/gtest.h>

namespace velmor::test {
namespace {

bool is_public(const std::string& url) { return is_public_http_url(net::Url::parse(url).value()); }

TEST(PublicAddress, RefusesThisComputerAndItsNetworkInEverySpelling) {
  for (const std::string host :
       {"0",           "0x7f.1",      "2130706433",   "10.1.2.3",     "100.127.255.255",  "169.254.1.1",
        "172.31.0.1",  "192.0.2.1",   "192.168.0.10", "198.51.100.1", "203.0.113.1",      "255.255.255.255",
        "127.0.0.1..", "[::]",        "[::1]",        "[febf::1]",    "[fd00::1]",        "[::ffff:192.168.1.1]",
        "LOCALHOST.",  "a.localhost", "nas.local",    "intranet",     "user@example.org", ":secret@example.org"}) {
    EXPECT_FALSE(is_public("http://" + host + "/a.png")) << host;
  }
  EXPECT_FALSE(is_public("ftp://example.org/a.png"));
}

TEST(PublicAddress, AcceptsWhatLiesJustOutsideThoseRanges) {
  for (const std::string host : {"8.8.8.8", "100.128.0.1", "172.32.0.1", "192.0.3.1", "255.255.255.254", "[::2]",
                                 "[fec0::1]", "[2001:4860::8888]", "[::ffff:8.8.8.8]", "local.example.org."}) {
    EXPECT_TRUE(is_public("https://" + host + "/a.png")) << host;
  }
}

}  // namespace
}  // namespace velmor::test
