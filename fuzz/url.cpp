// URLs from messages and servers: what the parser writes must read back as the same URL, alone and as a base.

#include "net/url.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

namespace {

[[noreturn]] void refuse(std::string_view what, std::string_view text) {
  fmt::print(stderr, "{}: {}\n", what, text);
  std::abort();
}

void check_serialisation(const velmor::net::Url& url) {
  const auto text = url.text();
  for (const char c : text) {
    if (c < ' ' || c > '~') refuse("A URL is written with a character that is not printable ASCII", text);
  }
  const auto again = velmor::net::Url::parse(text);
  if (!again) refuse("A URL as written does not read again", text);
  if (*again != url) refuse("A URL as written reads as another", fmt::format("{} and {}", text, again->text()));
  if ((url.scheme() == "http" || url.scheme() == "https") && !url.host()) refuse("A web URL has no host", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // What comes before the first line feed is also the base of what follows it.
  const auto line_feed = input.find('\n');
  const auto first = input.substr(0, line_feed);

  const auto url = velmor::net::Url::parse(first);
  if (url) check_serialisation(*url);
  if (line_feed == std::string_view::npos) return 0;
  const auto reference = input.substr(line_feed + 1);
  if (const auto absolute = velmor::net::Url::parse(reference)) check_serialisation(*absolute);
  if (url) {
    if (const auto resolved = velmor::net::Url::parse(reference, *url)) check_serialisation(*resolved);
  }
  return 0;
}
