#include "net/url.hpp"

#include <array>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/percent_encoding.hpp"
#include "html/parser.hpp"
#include "support/corpora.hpp"
#include "support/process.hpp"

namespace velmor::net {
namespace {

using test::Corpora;
using test::run_process;

// The expected texts are what Node's URL gives.
using Cases = std::initializer_list<std::pair<std::string_view, std::string_view>>;

std::string text_of(const std::optional<Url>& url) { return url ? url->text() : "refused"; }

/// Texts that are not absolute URLs, or that no URL parser may accept.
constexpr std::array kMalformed{"",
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
                                "http://xn--a/"};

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
  for (const auto* input : kMalformed) {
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

/// A text to parse, and the base to parse it against, if any.
using Reference = std::pair<std::string, std::optional<std::string>>;

/// Parses each text as Node's URL does, and expects the same serialisation, or a refusal by both.
void expect_the_urls_of_node(const std::vector<Reference>& references) {
  auto pairs = nlohmann::json::array();
  for (const auto& [text, base] : references) pairs.push_back({text, base ? nlohmann::json(*base) : nlohmann::json()});
  const auto expected =
      nlohmann::json::parse(run_process({"node", VELMOR_SOURCE_DIR "/tests/net/url_outline.js"}, pairs.dump()));
  for (std::size_t i = 0; i < references.size(); ++i) {
    const auto& [text, base] = references[i];
    const auto url = base ? Url::parse(text, Url::parse(*base).value()) : Url::parse(text);
    EXPECT_EQ(text_of(url), expected.at(i).is_null() ? "refused" : expected.at(i).get<std::string>())
        << text << (base ? " against " + *base : "");
  }
}

TEST(Url, ReadsEveryTextAsNodeDoes) {
  std::vector<Reference> references;
  for (const auto* text : {
           " \tHTTPS://Example.ORG:443\n",
           "http://a.test\\@b.test/",
           "http://u@x:p:q@b.test:080",
           "http:/\\/a.test",
           "http://2130706433/",
           "http://0x7F.1./",
           "http://0177.0.0x.01/",
           "http://%31０。1.258/",
           "http://0x100000000/",
           "http://[0:0::FFFF:192.168.1.1]:8080",
           "http://[1:0:0:2:0:0:0:3]",
           "http://[::]",
           "http://[::1.2.3.4]/",
           "http://[1:2:3:4:5:6:7::]",
           "http://[1:2:3:4:5:6::8]",
           "http://[::ffff:0:0]",
           "http://[1::1:0:0:0:0]",
           "https://Faß.éxample/",
           "http://local\u00ADhost",
           "http://ＥＸＡＭＰＬＥ.com",
           "http://xn--nxasmq6b.com/",
           "http://a..b/",
           "http://.a/",
           "http://a.b.c.0x/",
           "http://1.2.3.08",
           "http://09.1.1.1/",
           "http://0..0x300/",
           "https://h/a/%2E%2e/b/./é <%zz>/..x/.?q='é #`f#",
           "java\nScript:alert(1)",
           "JaVaScRiPt:alert(1)",
           "mailto:Jean <é@h>?subject='",
           "x://Host\\a",
           "x:/.//a",
           "x://h/a/../b",
           "x://h:99/",
           "x:a b ",
           "file://localhost/etc/../tmp",
           "file:///a/b",
           "file://h/a",
           "data:image/png;base64,AA==",
           "data:text/html,<script>alert(1)</script>",
           "cid:Part1.2@example",
           "http://h/?a=<\"'>&b#<\"'>",
           "ws://h:80/",
           "wss://h:443/x",
           "ftp://h:21/",
           "http://h:0/",
           "http://h:00080/",
           "HTTP://H/%7e%7E",
           "http://h/\t\r\n/",
           "http://h/a/./../../../b",
           "http://h/%2e%2E/c",
           "http://%41.com/",
           "http://a%00b/",
           "http://a<b/",
           "http://a^b/",
           "http://a|b/",
           "http://\u00ef\u00bf\u00bd/",
           "http://xn--/",
           "http://a.xn--b/",
           "http://ab--c.test/",
           "http://-a.test/",
           "http://a_b.test/",
           "http://[v1.x]/",
       }) {
    references.emplace_back(text, std::nullopt);
  }
  for (const auto* text : kMalformed) references.emplace_back(text, std::nullopt);
  for (const auto* text :
       {"", "?r", "d%40e.ics", "../../../d/", "/d", "https:d", "/\\other.test/d", "http:d", "//o.test", "#g", ".", "..",
        "./", "d;p?x", "g/../../..", "\\\\h2\\x", "mailto:x", " \t/d e/ "}) {
    references.emplace_back(text, "https://dav.test:8443/a/b/c?q#f");
  }
  expect_the_urls_of_node(references);
}

TEST_F(Corpora, ReadsTheUrlsOfHostileHtmlAsNodeDoes) {
  std::vector<Reference> references;
  std::vector<html::Tree> trees;
  for (const auto& payload : hostile_html()) {
    trees.push_back(html::parse_fragment(payload));
    html::walk(
        trees.back().root(),
        [&](const html::Node& node) {
          for (const auto& [name, value] : node.attributes) {
            if (name.ends_with("href") || name.ends_with("src") || name.ends_with("action") || name == "background") {
              references.emplace_back(value, std::nullopt);
              references.emplace_back(value, "https://h.test/a/b");
            }
          }
          return html::Visit::Children;
        },
        [](const html::Node&) {});
  }
  EXPECT_GT(references.size(), 100);
  expect_the_urls_of_node(references);
}

}  // namespace
}  // namespace velmor::net
