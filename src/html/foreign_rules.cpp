// SVG and MathML content, and the points at which HTML resumes inside it.

#include <string>

#include "base/text.hpp"
#include "html/tree_builder.hpp"

namespace velmor::html {
namespace {

// Decides for each token whether the foreign rules or the current HTML mode should handle it,
// judging by the innermost open element. Foreign elements keep their own namespace and prefixed
// tags, so an SVG "title" is not mistaken for the HTML one. Tokens that belong to HTML go back to
// the current mode, after the foreign elements in their way are closed if need be.
bool holds_html(const Node& element) {
  return element.space == Namespace::Html || kMathTextPoints.contains(element.tag) ||
         kHtmlIntegrationPoints.contains(element.tag);
}

/// Tags that can only be HTML, and so show that the foreign element was never closed.
bool leaves_foreign_content(const Token& token) {
  static constexpr TagSet kHtmlOnly =
      kHeadings | TagSet{
                      "b big blockquote body br center code dd div dl dt em embed head hr i img li listing menu meta "
                      "nobr ol p pre ruby s small span strike strong sub sup table tt u ul var"};
  if (starts(token, kHtmlOnly) || ends(token, "br"_tag) || ends(token, "p"_tag)) return true;
  const auto has = [&](std::string_view name) { return find_attribute(token.attributes, name).has_value(); };
  // "font" counts as HTML only with one of these attributes.
  return starts(token, "font"_tag) && (has("color") || has("face") || has("size"));
}

Tag foreign_tag(const Token& token, Namespace space) {
  const Tag tag = find_tag((space == Namespace::Svg ? "svg/" : "math/") + std::string{token.text});
  // "math/html" is kept for an "annotation-xml" whose encoding declares HTML; an element really
  // named "html" must not pass for one.
  if (tag == "math/html"_tag) return kOtherTag;
  if (tag != "math/annotation-xml"_tag) return tag;
  const auto encoding = ascii_lower(find_attribute(token.attributes, "encoding").value_or(""));
  return encoding == "text/html" || encoding == "application/xhtml+xml" ? "math/html"_tag : tag;
}

}  // namespace

bool TreeBuilder::is_foreign(const Token& token) const {
  const Node& current = open_.current();
  if (current.space == Namespace::Html) return false;
  // End tags start with the foreign rules even at a point where HTML resumes;
  // `end_foreign_element` hands them on when it meets an HTML element first.
  if (token.kind == TokenKind::EndTag) return true;
  // An "svg" here goes through the HTML rules, which open it in the SVG namespace instead of
  // MathML.
  if (current.tag == "math/annotation-xml"_tag) return !starts(token, "svg"_tag);
  if (kMathTextPoints.contains(current.tag)) {
    return token.kind == TokenKind::StartTag && (token.text == "mglyph" || token.text == "malignmark");
  }
  return !kHtmlIntegrationPoints.contains(current.tag);
}

void TreeBuilder::in_foreign_content(const Token& token) {
  if (token.kind == TokenKind::Text) return insert_leaf(NodeKind::Text, tokenizer_.replace_nulls(token.text));
  if (leaves_foreign_content(token)) {
    // The nearest element that may hold HTML stays open. In "<svg><g><p>" both foreign elements
    // are popped, and the paragraph lands beside the "svg".
    open_.pop_from(open_.find(holds_html) + 1);
    return process_in_mode(token);
  }
  if (token.kind == TokenKind::EndTag) return end_foreign_element(token);
  insert_foreign(token, open_.current().space);
}

void TreeBuilder::end_foreign_element(const Token& token) {
  const auto position = open_.find([&](const Node& node) {
    budget_.spend(token.text.size());
    return node.space == Namespace::Html || node.text == token.text;
  });
  if (open_[position].space == Namespace::Html) return process_in_mode(token);
  open_.pop_from(position);
}

void TreeBuilder::insert_foreign(const Token& token, Namespace space) {
  insert_element({.tag = foreign_tag(token, space), .text = token.text, .attributes = token.attributes}).space = space;
  // Unlike in HTML, "/>" really closes the element, so what follows a "<path/>" is not put inside
  // it.
  if (token.self_closing) open_.pop();
}

}  // namespace velmor::html
