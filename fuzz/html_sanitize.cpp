// The HTML of a message, sanitised, then parsed again as the reading pane's frame parses it: nothing that the policy
// refuses may come back, whatever the parser makes of the markup that the sanitiser wrote.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "engine/message/html_policy.hpp"
#include "engine/message/sanitizer.hpp"
#include "engine/message/style_filter.hpp"
#include "html/parser.hpp"
#include "net/url.hpp"

namespace {

using velmor::html::operator""_tag;

[[noreturn]] void refuse(std::string_view what, std::string_view html) {
  fmt::print(stderr, "The sanitised HTML holds {}:\n{}\n", what, html);
  std::abort();
}

/// An image may come only from the message itself, or from the placeholder of an image that the user allowed.
bool is_local_image(std::string_view source) {
  const auto url = velmor::net::Url::parse(source);
  return url && (url->scheme() == "data" || url->scheme() == "cid");
}

void check_attribute(const velmor::html::Node& element, const velmor::html::Attribute& attribute,
                     std::string_view html) {
  const auto& [name, value] = attribute;
  const bool is_rel = element.tag == "a"_tag && name == "rel";
  if (!is_rel && !velmor::is_allowed_attribute(element.tag, name)) refuse(fmt::format("the attribute {}", name), html);
  if ((name == "href" || name == "src") && !velmor::is_allowed_url(value))
    refuse(fmt::format("the URL {}", value), html);
  if (name == "src" && !is_local_image(value)) refuse(fmt::format("the image {}", value), html);
  if (name == "style" && velmor::filter_css_declarations(value) != value)
    refuse(fmt::format("the style {}", value), html);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto remote_images = data[0] % 2 == 0 ? velmor::RemoteImages::Blocked : velmor::RemoteImages::Allowed;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  const auto sanitized = velmor::sanitize_html(input, {}, remote_images);
  const auto tree = velmor::html::parse_fragment(sanitized.html);
  velmor::html::walk(
      tree.root(),
      [&](const velmor::html::Node& node) {
        if (node.kind == velmor::html::NodeKind::Comment) refuse("a comment", sanitized.html);
        // A style sheet that was filtered has nothing left to filter.
        if (node.kind == velmor::html::NodeKind::Text && node.parent != nullptr && node.parent->tag == "style"_tag &&
            velmor::filter_style_sheet(node.text, node.text.size()).text != node.text) {
          refuse(fmt::format("the style sheet {}", node.text), sanitized.html);
        }
        if (node.kind != velmor::html::NodeKind::Element) return velmor::html::Visit::Children;
        if (node.space != velmor::html::Namespace::Html || !velmor::is_allowed_element(node.tag)) {
          refuse(fmt::format("the element {}", node.text), sanitized.html);
        }
        for (const auto& attribute : node.attributes) check_attribute(node, attribute, sanitized.html);
        return velmor::html::Visit::Children;
      },
      [](const velmor::html::Node&) {});
  return 0;
}
