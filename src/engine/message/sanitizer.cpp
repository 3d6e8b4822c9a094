#include "engine/message/sanitizer.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/text.hpp"
#include "engine/message/html_policy.hpp"
#include "engine/message/style_filter.hpp"
#include "html/parser.hpp"
#include "html/serializer.hpp"
#include "image/data_url.hpp"

namespace velmor {
namespace {

using html::operator""_tag;

// The web view takes minutes and gigabytes over what the core cleans in a second: ten megabytes of one unbroken word,
// or millions of elements. A long newsletter holds a tenth of each bound.
constexpr std::size_t kMaxElements = 50'000;
/// What a picture that is shown costs the web view besides its pixels, in elements: it decodes it, lays it out and
/// paints it, even for one data URL used fifty thousand times. One that is blocked is an element like any other.
constexpr std::size_t kShownImageWeight = 20;
/// Of markup and text, the images' data URLs and the style sheets aside.
constexpr std::size_t kMaxMarkupBytes = std::size_t{2} * 1024 * 1024;
/// Of all the style sheets together, bounded apart so that however long they are, the body is shown. A newsletter's
/// fill a tenth of it.
constexpr std::size_t kMaxStyleBytes = std::size_t{256} * 1024;
/// Of text to be laid out in lines, some sixty pages, which the engine lays out in about half a second: as long as it
/// takes, the page answers nothing. It spends about as long on each line, and again half as long for each element of a
/// run (`kWithinARun`) around it, so that a byte within two of them counts twice.
constexpr std::size_t kMaxTextCost = std::size_t{128} * 1024;
/// Where the text may break at the latest. A run that does not fit on a line costs the engine many times the time of a
/// line of words; this much fits on the narrowest frame.
constexpr std::size_t kLongestUnbrokenRun = 64;
constexpr std::string_view kBreakingSpaces = " \t\n\f\r";
/// The elements that a run of text goes on through; any other that is written ends it.
constexpr html::TagSet kWithinARun{
    "a abbr acronym b bdi bdo big cite code data del dfn em font i ins kbd mark q rp rt rtc ruby s samp small span "
    "strike strong sub sup time tt u var"};
/// Each line of text is laid out in every one of the elements of that kind around it; deeper ones give way to their
/// content. A word processor nests a handful.
constexpr std::size_t kMaxNestedWithinARun = 16;

/// The longest start of `text` made of whole characters in at most `size` bytes, but never less than one character,
/// so that every piece moves on: a byte that begins no character is one of its own.
std::string_view whole_characters(std::string_view text, std::size_t size) {
  std::size_t taken = 0;
  while (taken < text.size()) {
    const auto next = std::max<std::size_t>(1, valid_sequence_size(text.substr(taken)));
    if (taken > 0 && taken + next > size) break;
    taken += next;
  }
  return text.substr(0, taken);
}

class Sanitizer {
 public:
  Sanitizer(const InlineImageMap& inline_images, RemoteImages remote_images, std::size_t input_size,
            EmbeddingBudget budget)
      : inline_images_(inline_images), remote_images_(remote_images), output_(input_size) {
    result_.budget = budget;
  }

  SanitizedHtml sanitize(const html::Tree& tree) && {
    html::walk(
        tree.root(), [this](const html::Node& node) { return enter(node); },
        [this](const html::Node& element) { leave(element); });
    result_.html = std::move(output_).take();
    return std::move(result_);
  }

 private:
  html::Visit enter(const html::Node& node) {
    if (markup_left() == 0 || elements_ >= kMaxElements) {
      result_.truncated = true;
      return html::Visit::Skip;
    }
    if (node.kind == html::NodeKind::Text) write_text(node.text);
    // A script goes in any namespace, hence its name. What a template holds is no part of the document.
    if (node.kind != html::NodeKind::Element || node.text == "script" || node.tag == "template"_tag) {
      return html::Visit::Skip;
    }
    const bool within_a_run = kWithinARun.contains(node.tag);
    const bool kept = is_allowed_element(node.tag) && (!within_a_run || nested_within_a_run_ < kMaxNestedWithinARun);
    written_.push_back(kept);
    if (kept) {
      if (within_a_run) ++nested_within_a_run_;
      write_start_tag(node);
    }
    return html::Visit::Children;
  }

  void leave(const html::Node& element) {
    const bool kept = written_.back();
    written_.pop_back();
    if (!kept) return;
    output_.end_tag(element);
    if (kWithinARun.contains(element.tag)) {
      --nested_within_a_run_;
    } else {
      unbroken_ = 0;
    }
  }

  [[nodiscard]] std::size_t markup_left() const {
    return kMaxMarkupBytes - std::min(kMaxMarkupBytes, output_.size() - embedded_bytes_ - style_bytes_);
  }

  /// In pieces of at most a run, each of which may be the last that fits.
  void write_text(std::string_view text) {
    if (output_.in_raw_text()) {
      // The one raw text element that is written is a style sheet.
      const auto sheet = filter_style_sheet(text, kMaxStyleBytes - style_bytes_);
      if (sheet.cut) result_.truncated = true;
      style_bytes_ += sheet.text.size();
      return output_.text(sheet.text);
    }
    while (!text.empty()) {
      if (markup_left() == 0 || text_cost_ >= kMaxTextCost) {
        result_.truncated = true;
        return;
      }
      const auto room = kLongestUnbrokenRun - unbroken_;
      if (const auto space = text.substr(0, room).find_first_of(kBreakingSpaces); space != std::string_view::npos) {
        write_piece(text.substr(0, space + 1));
        unbroken_ = 0;
        text.remove_prefix(space + 1);
      } else if (text.size() < room) {
        write_piece(text);
        unbroken_ += text.size();
        return;
      } else {
        const auto piece = whole_characters(text, room);
        write_piece(piece);
        output_.word_break();
        unbroken_ = 0;
        text.remove_prefix(piece.size());
      }
    }
  }

  void write_piece(std::string_view piece) {
    output_.text(piece);
    text_cost_ += piece.size() * (2 + nested_within_a_run_) / 2;
  }

  void write_start_tag(const html::Node& element) {
    ++elements_;
    if (!kWithinARun.contains(element.tag)) unbroken_ = 0;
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
    if (name == "src") return write_image_source(value);
    const auto kept = name == "style" ? filter_css_declarations(value) : std::string{value};
    if (kept.size() > markup_left()) {
      result_.truncated = true;
      return;
    }
    output_.attribute(name, kept);
  }

  /// Images are bounded apart, in bytes and in pixels; one that does not fit keeps its place, without its source.
  bool write_embedded_image(const PageImage& image) {
    if (!result_.budget.spend(image)) return false;
    elements_ += kShownImageWeight;
    embedded_bytes_ += image.data_url.size() + 7;  // And the attribute's own text.
    output_.attribute("src", image.data_url);
    return true;
  }

  void write_image_source(std::string_view value) {
    constexpr std::string_view kContentId = "cid:";
    const auto source = trim(value);
    if (starts_with_ignoring_case(source, kContentId)) return write_inline_image(source.substr(kContentId.size()));
    if (starts_with_ignoring_case(source, "data:image/")) return write_data_image(source);

    ++result_.blocked_images;
    const bool is_web = starts_with_ignoring_case(source, "https://") || starts_with_ignoring_case(source, "http://");
    if (is_web && remote_images_ == RemoteImages::Allowed) {
      // It is to be shown, if it can be had.
      elements_ += kShownImageWeight;
      const auto position = push_remote_url(source);
      const auto offset = output_.attribute("src", remote_image_placeholder(position));
      result_.remote_sources.push_back({.offset = offset, .position = position});
    }
  }

  void write_inline_image(std::string_view content_id) {
    const auto found = inline_images_.find(inline_image_key(content_id));
    if (found == inline_images_.end() || !write_embedded_image(found->second.image)) return;
    result_.embedded_attachments.insert(found->second.attachment);
  }

  /// Read as the web view would, and written anew as what its bytes are; each distinct one once.
  void write_data_image(std::string_view source) {
    auto [entry, is_new] = data_images_.try_emplace(source);
    if (is_new) {
      if (const auto data = image::parse_data_url(source)) {
        entry->second = page_image(data->mime_type, data->bytes, result_.budget);
      }
    }
    if (entry->second) write_embedded_image(*entry->second);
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
  std::unordered_map<std::string_view, std::optional<PageImage>> data_images_;
  html::Serializer output_;
  std::size_t elements_ = 0;
  std::size_t text_cost_ = 0;
  std::size_t embedded_bytes_ = 0;
  std::size_t style_bytes_ = 0;
  /// Bytes of text written since the last place where a line may break.
  std::size_t unbroken_ = 0;
  /// For each element entered and not yet left, whether it was written.
  std::vector<bool> written_;
  std::size_t nested_within_a_run_ = 0;
  SanitizedHtml result_;
};

}  // namespace

SanitizedHtml sanitize_html(std::string_view html, const InlineImageMap& inline_images, RemoteImages remote_images,
                            EmbeddingBudget budget) {
  return Sanitizer{inline_images, remote_images, html.size(), budget}.sanitize(html::parse_fragment(html));
}

}  // namespace velmor
