#include "net/url.hpp"

#include <gtest/gtest.h>

#include "base/percent_encoding.hpp"

namespace velmor::net {
namespace {

// The expected texts are what Node's URL gives.
using Cases = std::initializer_list<std::pair<std::string_view, std::string_view>>;

std::string text_of(const std::optional<Url>& url) { return url ? url->text() : "refused"; }

TEST(Url, NamesTheHostThatABrowserWouldReach) {
  for (const auto& [input, expected] : Cases{
           {" \tHTTPS://Example.ORG:443\n", "https://example.org/"},
           {"http://a.test\\@b.test/", "http://a.test/@b.test/"},
           {"http://u@x:p:q@b.test:080", "http://u%40x:p%3Aq@b.test/"},
           {"http:/\\/a.test", "http://a.test/"},
           {"http://2130706433/", "http://127.0.0.1/"},
           {"http://0x7F.1./", "http://127.0.0.1/"},
           {"http://0177.0.0x.01/", "http://127.0.0.1/"},
           {"http://%31０。1.258/", "http://10.1.1.2/"},
           {"http://[0:0::FFFF:192.168.1.1]:8080", "http://[::ffff:c0a8:101]:8080/"},
           {"http://[1:0:0:2:0:0:0:3]", "http://[1:0:0:2::3]/"},
           {"https://Faß.éxample/", "https://xn--fa-hia.xn--xample-9ua/"},
           {"http://local\u00ADhost", "http://localhost/"},
       }) {
    EXPECT_EQ(text_of(Url::parse(input)), expected) << input;
  }
}

TEST(Url, EscapesEachComponentAndResolvesDots) {
  for (const auto& [input, expected] : Cases{
           {"https://h/a/%2E%2e/b/./é <%zz>/..x/.?q='é #`f#",
            "https://h/b/%C3%A9%20%3C%zz%3E/..x/?q=%27%C3%A9%20#%60f#"},
           {"java\nScript:alert(1)", "javascript:alert(1)"},
           {"mailto:Jean <é@h>?subject='", "mailto:Jean <%C3%A9@h>?subject='"},
           {"x://Host\\a", "refused"},
           {"x:/.//a", "x:/.//a"},
           {"file://localhost/etc/../tmp", "file:///tmp"},
       }) {
    EXPECT_EQ(text_of(Url::parse(input)), expected) << input;
  }
}

TEST(Url, RefusesRelativeAndMalformedTexts) {
  for (const auto* input : {"",
                            "/a",
                            "//h/a",
                            "#f",
                            "1x:a",
                            "http://",
                            "http://u@/",
                            "http://h:65536",
                            "http://h:-1",
                            "http://a b/",
                            "http://a%2Fb/",
                            "http://%ff/",
                            "http://1.2.3.256",
                            "http://1.2.3.4.5",
                            "http://4294967296",
                            "http://a.09",
                            "http://[::1",
                            "http://[1.2.3.4]",
                            "http://[1::2::3]",
                            "http://[::01.2.3.4]",
                            "http://xn--a/"}) {
    EXPECT_EQ(text_of(Url::parse(input)), "refused") << input;
  }
}

TEST(Url, ResolvesReferencesAgainstABase) {
  const auto base = Url::parse("https://dav.test:8443/a/b/c?q#f").value();
  for (const auto& [reference, expected] : Cases{
           {"", "https://dav.test:8443/a/b/c?q"},
           {"?r", "https://dav.test:8443/a/b/c?r"},
           {"d%40e.ics", "https://dav.test:8443/a/b/d%40e.ics"},
           {"../../../d/", "https://dav.test:8443/d/"},
           {"/d", "https://dav.test:8443/d"},
           {"https:d", "https://dav.test:8443/a/b/d"},
           {"/\\other.test/d", "https://other.test/d"},
           {"http:d", "http://d/"},
       }) {
    EXPECT_EQ(text_of(Url::parse(reference, base)), expected) << reference;
  }
}

TEST(Url, TellsAnEmptyComponentFromAMissingOne) {
  const auto url = Url::parse("https://:@h:443/j%40x%C3%A9%2?").value();
  EXPECT_FALSE(url.has_credentials());
  EXPECT_EQ(url.port(), std::nullopt);
  EXPECT_EQ(url.effective_port(), 443);
  EXPECT_EQ(url.query(), "");
  EXPECT_EQ(url.fragment(), std::nullopt);
  EXPECT_EQ(percent_decode(url.path()), "/j@xé%2");
  EXPECT_EQ(Url::parse("https://h:0").value().port(), 0);
}

}  // namespace
}  // namespace velmor::net
