#include "engine/message/sanitizer.hpp"

#include <optional>
#include <unordered_map>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/message/html_policy.hpp"
#include "html/parser.hpp"
#include "html/serializer.hpp"

namespace velmor {
namespace {

using html::operator""_tag;

class Sanitizer {
 public:
  Sanitizer(const InlineImageMap& inline_images, RemoteImages remote_images, std::size_t input_size)
      : inline_images_(inline_images), remote_images_(remote_images), output_(input_size) {}

  SanitizedHtml sanitize(const html::Tree& tree) && {
    html::walk(
        tree.root(), [this](const html::Node& node) { return enter(node); },
        [this](const html::Node& element) { leave(element); });
    result_.html = std::move(output_).take();
    return std::move(result_);
  }

 private:
  html::Visit enter(const html::Node& node) {
    if (node.kind == html::NodeKind::Text) output_.text(node.text);
    // A script goes in any namespace, hence its name. What a template holds is no part of the document.
    if (node.kind != html::NodeKind::Element || node.text == "script" || node.tag == "template"_tag) {
      return html::Visit::Skip;
    }
    if (is_allowed_element(node.tag)) write_start_tag(node);
    return html::Visit::Children;
  }

  void leave(const html::Node& element) {
    if (is_allowed_element(element.tag)) output_.end_tag(element);
  }

  void write_start_tag(const html::Node& element) {
    output_.open_tag(element);
    for (const auto& attribute : element.attributes) {
      if (is_allowed_attribute(element.tag, attribute.name)) sanitize_attribute(attribute);
    }
    if (element.tag == "a"_tag) output_.attribute("rel", "noopener noreferrer");
    output_.finish_tag();
  }

  void sanitize_attribute(const html::Attribute& attribute) {
    const auto& [name, value] = attribute;
    if ((name == "href" || name == "src") && !is_allowed_url(value)) return;
    if (name == "style") return output_.attribute(name, filter_css_declarations(value));
    if (name == "src") return write_image_source(value);
    output_.attribute(name, value);
  }

  void write_image_source(std::string_view value) {
    constexpr std::string_view kContentId = "cid:";
    const auto source = trim(value);
    if (starts_with_ignoring_case(source, kContentId)) return write_inline_image(source.substr(kContentId.size()));
    if (starts_with_ignoring_case(source, "data:image/")) return output_.attribute("src", value);

    ++result_.blocked_images;
    const bool is_web = starts_with_ignoring_case(source, "https://") || starts_with_ignoring_case(source, "http://");
    if (is_web && remote_images_ == RemoteImages::Allowed) {
      output_.attribute("src", fmt::format("{}{}", kRemoteImagePlaceholder, push_remote_url(source)));
    }
  }

  void write_inline_image(std::string_view content_id) {
    const auto found = inline_images_.find(inline_image_key(content_id));
    if (found == inline_images_.end() || !result_.budget.spend(found->second.data_url.size())) return;
    output_.attribute("src", found->second.data_url);
    result_.embedded_attachments.insert(found->second.attachment);
  }

  std::size_t push_remote_url(std::string_view url) {
    const auto [entry, is_new] = remote_positions_.try_emplace(url, result_.remote_urls.size());
    if (is_new) result_.remote_urls.emplace_back(url);
    return entry->second;
  }

  const InlineImageMap& inline_images_;
  const RemoteImages remote_images_;
  /// The keys point into the tree.
  std::unordered_map<std::string_view, std::size_t> remote_positions_;
  html::Serializer output_;
  SanitizedHtml result_;
};

}  // namespace

SanitizedHtml sanitize_html(std::string_view html, const InlineImageMap& inline_images, RemoteImages remote_images) {
  return Sanitizer{inline_images, remote_images, html.size()}.sanitize(html::parse_fragment(html));
}

}  // namespace velmor
