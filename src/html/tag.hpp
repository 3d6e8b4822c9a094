#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace velmor::html {

/// The elements that some rule names. Those of SVG and MathML carry a prefix that no tag name can have, so a test for
/// "title" never matches SVG's; "math/html" is an annotation-xml that holds HTML.
// clang-format off
inline constexpr auto kTagNames = std::to_array<std::string_view>({
    "", "a", "abbr", "acronym", "address", "applet", "area", "article", "aside", "b", "base", "basefont", "bdi", "bdo",
    "bgsound", "big", "blockquote", "body", "br", "button", "caption", "center", "cite", "code", "col", "colgroup",
    "data", "dd", "del", "details", "dfn", "dialog", "dir", "div", "dl", "dt", "em", "embed", "fieldset", "figcaption",
    "figure", "font", "footer", "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5", "h6", "head", "header",
    "hgroup", "hr", "html", "i", "iframe", "image", "img", "input", "ins", "kbd", "keygen", "li", "link", "listing",
    "main", "map", "mark", "marquee", "math", "menu", "meta", "nav", "nobr", "noembed", "noframes", "noscript", "object",
    "ol", "optgroup", "option", "p", "param", "plaintext", "pre", "q", "rb", "rp", "rt", "rtc", "ruby", "s", "samp",
    "script", "search", "section", "select", "small", "source", "span", "strike", "strong", "style", "sub", "summary",
    "sup", "svg", "table", "tbody", "td", "template", "textarea", "tfoot", "th", "thead", "time", "title", "tr", "track",
    "tt", "u", "ul", "var", "wbr", "xmp",
    "math/annotation-xml", "math/html", "math/mi", "math/mn", "math/mo", "math/ms", "math/mtext",
    "svg/desc", "svg/foreignobject", "svg/title"});
// clang-format on

/// A position in `kTagNames`, written `"div"_tag`.
using Tag = std::uint8_t;

/// Any element that is not in the table.
inline constexpr Tag kOtherTag = 0;

/// A misspelt name does not compile.
consteval Tag known_tag(std::string_view name) {
  std::size_t index = 1;
  while (kTagNames.at(index) != name) ++index;
  return static_cast<Tag>(index);
}

consteval Tag operator""_tag(const char* name, std::size_t size) { return known_tag({name, size}); }

/// `kOtherTag` for a name that is not in the table.
Tag find_tag(std::string_view name);

constexpr std::string_view tag_name(Tag tag) { return kTagNames[tag]; }

/// A set of tags fixed at compile time.
class TagSet {
 public:
  /// `names` are separated by single spaces.
  consteval explicit TagSet(std::string_view names) {
    while (!names.empty()) {
      const auto name = names.substr(0, names.find(' '));
      members_[known_tag(name)] = true;
      names.remove_prefix(std::min(name.size() + 1, names.size()));
    }
  }

  consteval TagSet operator|(TagSet other) const {
    for (std::size_t i = 0; i < members_.size(); ++i) other.members_[i] = other.members_[i] || members_[i];
    return other;
  }

  [[nodiscard]] constexpr bool contains(Tag tag) const { return members_[tag]; }

 private:
  std::array<bool, kTagNames.size()> members_{};
};

inline constexpr TagSet kHeadings{"h1 h2 h3 h4 h5 h6"};
inline constexpr TagSet kVoidElements{
    "area base basefont bgsound br col embed frame hr img input keygen link meta param source track wbr"};
/// Elements whose content is text in which nothing is escaped.
inline constexpr TagSet kRawTextElements{"iframe noembed noframes plaintext script style xmp"};
/// Elements whose content is text with character references.
inline constexpr TagSet kEscapableTextElements{"textarea title"};

}  // namespace velmor::html
