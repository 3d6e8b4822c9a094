// The insertion mode "in body".

#include <utility>

#include "html/tree_builder.hpp"

namespace velmor::html {
namespace {

// Sorts each token met in the body by its tag and changes the stack of open elements and the tree
// accordingly. Start tags go to one helper per family of elements, which first closes what the new
// element ends and then inserts it. End tags close an element only within a scope, so that a stray
// one cannot tear down the structure around it. Formatting closed along the way stays listed, and
// is reopened before text and inline content.
constexpr TagSet kIgnored = kTableParts | TagSet{"body frame frameset head html"};
constexpr TagSet kContainers{
    "address article aside blockquote center details dialog dir div dl fieldset figcaption figure footer header hgroup "
    "listing main menu nav ol pre search section summary ul"};
/// What ends a paragraph by starting.
constexpr TagSet kBlocks = kContainers | kHeadings | TagSet{"hr p plaintext table xmp"};
// The end tags that need no more than a search in the default scope. "p" and "li" have scopes of
// their own and are tested earlier.
constexpr TagSet kClosedInScope = kContainers | TagSet{"button dd dt"};
constexpr TagSet kFormatting{"a b big code em font i nobr s small strike strong tt u"};
constexpr TagSet kEmbedders{"applet marquee object"};
constexpr TagSet kInlineVoid{"area br embed img input keygen wbr"};
constexpr TagSet kListItems{"li dd dt"};
constexpr TagSet kRubyText{"rb rp rt rtc"};

}  // namespace

void TreeBuilder::in_body(const Token& token) {
  if (token.kind == TokenKind::StartTag) return start_tag_in_body(token);
  if (token.kind == TokenKind::EndTag) return end_tag_in_body(token);
  reopen_formatting();
  insert_leaf(NodeKind::Text, token.text);
}

// The order of the tests matters: "hr" and "xmp" are in `kBlocks`, so they reach `start_block`,
// which closes an open paragraph, before the tests for raw text and void elements.
void TreeBuilder::start_tag_in_body(const Token& token) {
  const Tag tag = token.tag;
  if (kIgnored.contains(tag)) return;
  if (kBlocks.contains(tag)) return start_block(token);
  if (kFormatting.contains(tag)) return start_formatting(token);
  if (kListItems.contains(tag)) return start_list_item(token);
  if (kRawTextElements.contains(tag) || kEscapableTextElements.contains(tag)) return insert_text_element(token);
  if (kVoidElements.contains(tag) && !kInlineVoid.contains(tag)) return insert_void(token);
  if (tag == "template"_tag) return start_template(token);
  if (tag == "form"_tag) return start_form(token);
  if (tag == "image"_tag) return start_inline({.tag = "img"_tag, .text = "img", .attributes = token.attributes});
  if (!kRubyText.contains(tag)) return start_inline(token);

  // An "rt" or "rp" may stay inside an open "rtc", whereas a new "rb" or "rtc" ends it.
  if (open_.in_scope("ruby"_tag)) open_.pop_implied(tag == "rp"_tag || tag == "rt"_tag ? "rtc"_tag : kOtherTag);
  insert_element(token);
}

void TreeBuilder::start_block(const Token& token) {
  close_in_scope("p"_tag, kButtonScope);
  if (token.tag == "hr"_tag) return insert_void(token);
  if (token.tag == "xmp"_tag) reopen_formatting();
  if (kRawTextElements.contains(token.tag)) return insert_text_element(token);
  // Headings do not nest directly: in "<h1><h2>" the second becomes a sibling of the first.
  if (kHeadings.contains(token.tag) && kHeadings.contains(open_.current().tag)) open_.pop();
  insert_element(token);
  if (token.tag == "table"_tag) mode_ = Mode::Table;
  // Assigned for each block that gets this far, so another block also clears the flag.
  skip_line_feed_ = token.tag == "pre"_tag || token.tag == "listing"_tag;
}

// Looks outward for the item that the new one ends. In "<li><div><li>" the "div" is passed over
// and the first item is closed with it; in "<li><ul><li>" the "ul" stops the search and the new
// item nests. "dd" and "dt" end each other, but neither ends an "li".
void TreeBuilder::start_list_item(const Token& token) {
  static constexpr TagSet kTransparent{"address div p"};
  const auto position = open_.find(
      [](const Node& node) { return kSpecialElements.contains(node.tag) && !kTransparent.contains(node.tag); });
  const Tag previous = open_[position].tag;
  if (kListItems.contains(previous) && (previous == "li"_tag) == (token.tag == "li"_tag)) open_.pop_from(position);
  start_block(token);
}

// Outside templates `form_` holds the current form, and a second start tag is ignored while it is
// set. Inside a template it is neither obeyed nor changed.
void TreeBuilder::start_form(const Token& token) {
  const bool in_template = open_.contains("template"_tag);
  if (form_ != nullptr && !in_template) return;
  start_block(token);
  if (!in_template) form_ = &open_.current();
}

void TreeBuilder::start_inline(const Token& token) {
  const Tag tag = token.tag;
  if (tag == "button"_tag) close_in_scope(tag);
  if ((tag == "option"_tag || tag == "optgroup"_tag) && open_.current().tag == "option"_tag) open_.pop();
  // This must follow the closing above, or the clones would land inside an element that is about
  // to be popped.
  reopen_formatting();
  if (kInlineVoid.contains(tag)) return insert_void(token);
  if (tag == "select"_tag) return start_select(token);
  if (tag == "svg"_tag) return insert_foreign(token, Namespace::Svg);
  if (tag == "math"_tag) return insert_foreign(token, Namespace::MathMl);
  insert_element(token);
  // Formatting begun inside must not leak out; the end tag drops the list's entries back to this
  // marker.
  if (kEmbedders.contains(tag)) formatting_.push_marker();
}

void TreeBuilder::end_tag_in_body(const Token& token) {
  const Tag tag = token.tag;
  if (kFormatting.contains(tag)) return end_formatting(token);
  if (tag == "br"_tag) return start_inline({.tag = tag, .text = token.text});
  if (tag == "form"_tag) return end_form();

  if (tag == "p"_tag) {
    // A "</p>" with no paragraph to close leaves an empty one in the tree.
    if (!close_in_scope(tag, kButtonScope)) insert_void({.tag = tag, .text = token.text});
  } else if (tag == "li"_tag) {
    close_in_scope(tag, kListItemScope);
  } else if (kClosedInScope.contains(tag)) {
    close_in_scope(tag);
  } else if (kHeadings.contains(tag)) {
    // Any heading's end tag closes whichever heading is open: "</h3>" ends an "h1".
    if (open_.in_scope(kHeadings)) open_.pop_through(kHeadings);
  } else if (kEmbedders.contains(tag)) {
    if (close_in_scope(tag)) formatting_.pop_through_marker();
  } else {
    end_other_element(token);
  }
}

void TreeBuilder::end_form() {
  if (open_.contains("template"_tag)) {
    close_in_scope("form"_tag);
  } else if (const Node* form = std::exchange(form_, nullptr); form != nullptr && open_.in_scope(*form)) {
    open_.pop_implied();
    open_.remove(open_.position_of(*form));
  }
}

// Unknown tags all share `kOtherTag`, so they are compared by name, at a cost to the budget. A
// special element ends the search: "</span>" cannot close a "span" outside the current "div". The
// first element on the stack is never popped here.
void TreeBuilder::end_other_element(const Token& token) {
  const auto matches = [&](const Node& node) {
    if (token.tag != kOtherTag) return node.tag == token.tag;
    budget_.spend(token.text.size());
    return node.space == Namespace::Html && node.text == token.text;
  };
  const auto position =
      open_.find([&](const Node& node) { return matches(node) || kSpecialElements.contains(node.tag); });
  if (position > 0 && matches(open_[position])) open_.pop_from(position);
}

bool TreeBuilder::close_in_scope(Tag tag, const TagSet& scope) {
  if (!open_.in_scope(tag, scope)) return false;
  open_.pop_through(tag);
  return true;
}

}  // namespace velmor::html
