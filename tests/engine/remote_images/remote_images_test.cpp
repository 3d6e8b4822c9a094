/*
 * Checks how remote images are fetched and written into sanitized HTML as data URLs, and which
 * servers may be reached for them. A scripted server on loopback gives each listed page once;
 * img.example is made to resolve to it, and reaching() lets that one address pass as public. The
 * tests cite images by position, as the sanitizer does, and look at the fragment that comes back,
 * where an image that was not fetched keeps its placeholder. A page not yet used up shows that an
 * earlier call never reached the server.
 */
#include "engine/remote_images/remote_images.hpp"

#include <cstdlib>
#include <map>
#include <optional>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/base64.hpp"
#include "base/text.hpp"
#include "engine/message/sanitizer.hpp"
#include "engine/remote_images/image_type.hpp"
#include "support/certificates.hpp"
#include "support/pictures.hpp"
#include "support/repeat.hpp"
#include "support/scripted_server.hpp"

namespace velmor::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

constexpr std::size_t kMiB = 1024 * 1024;

using Pages = std::map<std::string, std::string>;

// No length is sent, so the body ends where the server hangs up. Further headers can follow the
// status in the first argument, each after a line break.
std::string page(std::string_view status_and_headers, std::string_view body = "") {
  return fmt::format("HTTP/1.1 {}\r\nConnection: close\r\n\r\n{}", status_and_headers, body);
}

/// A picture of one pixel, as long as asked.
std::string one_pixel(std::size_t size = 0) {
  const auto header = gif(1, 1);
  // The min keeps the subtraction from wrapping: for a size below the header's, the picture is the
  // header alone.
  return header + std::string(size - std::min(size, header.size()), 'x');
}

std::string gif_page(std::size_t size = 0) { return page("200 OK", one_pixel(size)); }

// gif_page names no content type, so the image/gif here must come from the bytes.
const std::string kShownGif = fmt::format(R"(<img src="data:image/gif;base64,{}">)", encode_base64(one_pixel()));

/// Answers one request for each page, in whatever order they come.
Step serves(Pages pages) {
  return [pages = std::move(pages)](Peer& peer) mutable {
    while (!pages.empty()) {
      const auto request = peer.read_line();
      // The path is the second word of the request line. Extracting its page means that a second
      // request for the same path finds nothing and throws.
      const auto answer = pages.extract(std::string{split(request, " ").at(1)});
      if (!answer) throw std::runtime_error("unexpected " + request);
      std::string headers;
      hears_until("", &headers)(peer);
      EXPECT_THAT(headers, HasSubstr("User-Agent: Mozilla/5.0 (compatible; Velmor)\r\n"));
      peer.write(answer.mapped());
      peer.hang_up();
    }
  };
}

/// The real network, but that "img.example" resolves to `server`, which is on loopback.
ImageNetwork resolving_to(const ScriptedServer& server) {
  auto network = public_image_network(trusted_tls(), {});
  network.options.resolved = {fmt::format("img.example:{}:127.0.0.1", server.port())};
  return network;
}

/// The same, with 127.0.0.1 passing for a public address.
ImageNetwork reaching(const ScriptedServer& server) {
  auto network = resolving_to(server);
  network.options.may_dial = [is_public = network.options.may_dial](std::span<const std::uint8_t> address) {
    return std::ranges::equal(address, std::array{127, 0, 0, 1}) || is_public(address);
  };
  return network;
}

/// Sets or, for null, unsets variables of the environment, and puts them back at its end. The images' threads only
/// read them while it lives.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> variables) {
    for (const auto& [name, value] : variables) {
      const char* const before = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): no other thread runs yet.
      // Copied at once, as setenv may overwrite what getenv pointed to. Null is kept apart from an
      // empty value, so that an unset variable is unset again.
      saved_.emplace_back(name, before == nullptr ? std::nullopt : std::optional<std::string>(before));
      assign(name, value);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) assign(name.c_str(), value ? value->c_str() : nullptr);
  }

 private:
  static void assign(const char* name, const char* value) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): as above.
    if (value == nullptr ? unsetenv(name) != 0 : setenv(name, value, 1) != 0) throw std::runtime_error(name);
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

/// "/0", "/1" and so on.
std::vector<std::string> urls(const ScriptedServer& server, std::size_t count) {
  std::vector<std::string> list;
  for (std::size_t i = 0; i < count; ++i) list.push_back(fmt::format("http://img.example:{}/{}", server.port(), i));
  return list;
}

/// Images that cite the given positions, as the sanitiser writes them.
struct Cited {
  std::string fragment;
  std::vector<RemoteImageSource> sources;
};

Cited citing(const std::vector<std::size_t>& positions) {
  Cited cited;
  for (const auto position : positions) {
    cited.fragment += "<img src=\"";
    // The offset is where the source begins, just after the quote. For positions 0 and 0 that is
    // 10, then 41, since the rest of the first image takes 21 characters and the next opening 10.
    cited.sources.push_back({.offset = cited.fragment.size(), .position = position});
    cited.fragment += fmt::format("cid:velmor-remote-{}\">", position);
  }
  return cited;
}

std::string cited(const std::vector<std::size_t>& positions) { return citing(positions).fragment; }

InlinedImages inline_into(const Cited& cited, std::span<const std::string> urls, const ImageNetwork& network) {
  return inline_remote_images(cited.fragment, cited.sources, urls, {}, network);
}

TEST(RemoteImages, NeverDialsALocalAddressBehindAPublicName) {
  const ScriptedServer server{serves({{"/0", gif_page()}})};
  // The URL's host looks public, so the refusal comes from may_dial, which sees the address the
  // name resolves to.
  EXPECT_EQ(inline_into(citing({0}), urls(server, 1), resolving_to(server)).fragment, cited({0}));
  // The server's one answer is still there.
  EXPECT_EQ(inline_into(citing({0}), urls(server, 1), reaching(server)).loaded, 1);
}

TEST(RemoteImages, GoesStraightToTheServerWhateverProxyTheEnvironmentNames) {
  // A proxy would dial for us, local addresses included. Nothing listens on port 1.
  const ScopedEnvironment proxy{{"http_proxy", "http://127.0.0.1:1"}, {"no_proxy", nullptr}, {"NO_PROXY", nullptr}};
  // Declared after the environment, so the server is created once the variables are set and
  // destroyed before they are put back.
  const ScriptedServer server{serves({{"/0", gif_page()}})};
  EXPECT_EQ(inline_into(citing({0}), urls(server, 1), reaching(server)).loaded, 1);
}

TEST(RemoteImages, FollowsThreeRedirectsAndVetsEach) {
  const auto moved = [](const std::string& location) { return page("302 Found\r\nLocation: " + location); };
  const ScriptedServer inside{serves({{"/0", gif_page()}})};
  // From /0 three redirects lead to the picture. From /1 the fourth, to g, is not followed, and no
  // page is listed for it. /2 and /3 lead to the other server, by an address in the URL and by a
  // name that resolves to one.
  const ScriptedServer server{serves({
      {"/0", moved("a")},
      {"/a", moved("b")},
      {"/b", moved("c")},
      {"/c", gif_page()},
      {"/1", moved("d")},
      {"/d", moved("e")},
      {"/e", moved("f")},
      {"/f", moved("g")},
      {"/2", moved(fmt::format("http://127.0.0.1:{}/0", inside.port()))},
      {"/3", moved(fmt::format("http://rebound.example:{}/0", inside.port()))},
  })};
  auto network = reaching(server);
  // Another spelling of loopback, which reaches the same server unless it is refused.
  network.options.resolved.push_back(fmt::format("rebound.example:{}:[::ffff:127.0.0.1]", inside.port()));
  const auto inlined = inline_into(citing({0, 1, 2, 3}), urls(server, 4), network);
  EXPECT_EQ(inlined.fragment, kShownGif + cited({1, 2, 3}));
  // The other server's one page is still unused, so neither redirect reached it.
  EXPECT_EQ(inline_into(citing({0}), urls(inside, 1), reaching(inside)).loaded, 1);
}

TEST(RemoteImages, EmbedsTheFirstEightyThatAreImages) {
  Pages pages{{"/1", page("200 OK\r\nContent-Type: IMAGE/SVG+xml; charset=x",
                          R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="1"/>)")},
              {"/2", page("404 Not Found", "GIF8")},
              {"/3", page("200 OK\r\nContent-Type: text/html", "<p>")}};
  // emplace leaves a key that exists, so /1 to /3 keep the answers above.
  for (int i = 0; i < 80; ++i) pages.emplace(fmt::format("/{}", i), gif_page());
  const ScriptedServer server{serves(pages)};
  // /10 is cited twice but counts once, /2 is a 404 despite its body, and /80 is the eighty-first
  // URL, one past the limit. With /1 that makes 2 loaded, and 98 of the 100 blocked.
  const auto inlined = inline_into(citing({1, 10, 10, 2, 3, 80}), urls(server, 100), reaching(server));
  // A drawing comes as a picture drawn.
  EXPECT_THAT(inlined.fragment, StartsWith(R"(<img src="data:image/png;base64,)"));
  EXPECT_THAT(inlined.fragment, EndsWith(repeat(kShownGif, 2) + cited({2, 3, 80})));
  EXPECT_EQ(inlined.loaded, 2);
  EXPECT_EQ(inlined.blocked, 98);
}

TEST(RemoteImages, ReplacesOnlyTheSourcesOfTheImagesThatWereFetched) {
  const ScriptedServer server{serves({{"/0", gif_page()}})};
  // The placeholder's text, where a message may write it: in a style sheet, an attribute, the text, a link and an
  // image.
  const auto sanitized = sanitize_html(
      fmt::format(R"(<style>p::before{{content:"cid:velmor-remote-0"}}</style><p title="cid:velmor-remote-0">)"
                  R"("cid:velmor-remote-0"</p><a href="cid:velmor-remote-0">lien</a><img src="{}"><img src="{}">)",
                  urls(server, 1)[0], "cid:velmor-remote-0"),
      {}, RemoteImages::Allowed);
  // The offsets in remote_sources, not the placeholder's text, say what to replace. The budget is
  // passed on, so that inline and remote images draw on the same one.
  const auto inlined = inline_remote_images(sanitized.html, sanitized.remote_sources, sanitized.remote_urls,
                                            sanitized.budget, reaching(server));
  EXPECT_EQ(inlined.fragment,
            R"(<style>p::before{content:"cid:velmor-remote-0"}</style><p title="cid:velmor-remote-0">)"
            R"("cid:velmor-remote-0"</p><a href="cid:velmor-remote-0" rel="noopener noreferrer">lien</a>)" +
                kShownGif + "<img>");
  EXPECT_EQ(inlined.loaded, 1);
}

TEST(RemoteImages, BoundsOneImageAndAllOfThem) {
  // Position, not the order of citing, decides what fits in 20 MiB. /0 is too long by itself. /1
  // to /5 make 19 MiB, /6 would pass the total by one byte, and /7 then fills it exactly.
  const ScriptedServer server{serves({{"/0", gif_page(4 * kMiB + 1)},
                                      {"/1", gif_page(4 * kMiB)},
                                      {"/2", gif_page(4 * kMiB)},
                                      {"/3", gif_page(4 * kMiB)},
                                      {"/4", gif_page(4 * kMiB)},
                                      {"/5", gif_page(3 * kMiB)},
                                      {"/6", gif_page(kMiB + 1)},
                                      {"/7", gif_page(kMiB)}})};
  const auto inlined = inline_into(citing({0, 6, 1, 2, 3, 4, 5, 7}), urls(server, 8), reaching(server));
  EXPECT_TRUE(inlined.fragment.starts_with(cited({0, 6})));
  EXPECT_EQ(inlined.loaded, 6);
}

TEST(RemoteImages, ShowsOnlyThePicturesWhoseSizeItHasReadAndBoundsTheirPixels) {
  const auto large = png(5'000, 5'000);
  const ScriptedServer server{serves({{"/0", page("200 OK\r\nContent-Type: image/png", png(16'000, 16'000))},
                                      {"/1", page("200 OK\r\nContent-Type: image/bmp", "BM\x36")},
                                      {"/2", page("200 OK", large)}})};
  // At 25 million pixels each, four copies make 100 million and are shown, and the fifth stays a
  // placeholder. /0 is refused by itself at 256 million. The count of loaded images is of URLs,
  // not of copies.
  const auto inlined = inline_into(citing({0, 1, 2, 2, 2, 2, 2}), urls(server, 3), reaching(server));
  const auto shown = fmt::format(R"(<img src="data:image/png;base64,{}">)", encode_base64(large));
  EXPECT_EQ(inlined.fragment, cited({0, 1}) + repeat(shown, 4) + cited({2}));
  EXPECT_EQ(inlined.loaded, 1);
}

TEST(RemoteImages, BoundsTheCopiesOfAnImage) {
  const ScriptedServer server{serves({{"/0", gif_page(3 * kMiB)}})};
  // 3 MiB become 4 MiB in base64, so 15 copies take 60 MiB. The sixteenth would reach 64 MiB and
  // pass it by the prefixes of the data URLs.
  const auto inlined = inline_into(citing(std::vector<std::size_t>(10'000, 0)), urls(server, 1), reaching(server));
  EXPECT_LT(inlined.fragment.size(), 65 * kMiB);
  EXPECT_TRUE(inlined.fragment.ends_with(repeat(cited({0}), 10'000 - 15)));
  EXPECT_EQ(inlined.loaded, 1);
}

TEST(ImageType, IsSafeInADataUrlOrComesFromTheBytes) {
  // The type is written into a data URL inside an attribute: a quote would end the attribute, and
  // a comma would end the type.
  for (const auto* refused : {"image/", "text/html", "image/png\"onload=x", "image/png,x", "image/png; \xE9"}) {
    EXPECT_EQ(remote_image_mime(refused), std::nullopt) << refused;
  }
  EXPECT_EQ(sniff_image_type("\x89PNG"), "image/png");
  EXPECT_EQ(sniff_image_type("\xFF\xD8\xFF"), "image/jpeg");
  EXPECT_EQ(sniff_image_type("RIFF....WEBPx"), "image/webp");
  // The twelve bytes of the signature are not enough by themselves; more must follow.
  EXPECT_EQ(sniff_image_type("RIFF....WEBP"), std::nullopt);
}

}  // namespace
}  // namespace velmor::test
