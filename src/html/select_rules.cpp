// The insertion modes of a "select", which holds nothing but options.

#include "html/tree_builder.hpp"

namespace velmor::html {

// A select opened in Body mode gets the plain rules; one opened in any other mode gets those that
// also react to table tags.
void TreeBuilder::start_select(const Token& token) {
  insert_element(token);
  mode_ = mode_ == Mode::Body ? Mode::Select : Mode::SelectInTable;
}

void TreeBuilder::in_select(const Token& token) {
  if (token.kind == TokenKind::StartTag) return start_tag_in_select(token);
  if (token.kind == TokenKind::EndTag) return end_tag_in_select(token);
  insert_leaf(NodeKind::Text, token.text);
}

void TreeBuilder::start_tag_in_select(const Token& token) {
  static constexpr TagSet kItems{"option optgroup hr"};
  static constexpr TagSet kControls{"select input keygen textarea"};
  const Tag tag = token.tag;
  if (kItems.contains(tag)) {
    // An open option ends before any new item, but an optgroup ends only before another optgroup
    // or an "hr", since options belong inside it.
    if (open_.current().tag == "option"_tag) open_.pop();
    if (open_.current().tag == "optgroup"_tag && tag != "option"_tag) open_.pop();
    insert_element(token);
    if (tag == "hr"_tag) open_.pop();
  } else if (kControls.contains(tag)) {
    // A nested "select" start tag only closes the open one. The other controls close it and are
    // then handled in the mode that close_select has restored.
    if (close_select() && tag != "select"_tag) reprocess_in(mode_, token);
  } else if (tag == "script"_tag || tag == "template"_tag) {
    in_body(token);
  }
}

void TreeBuilder::end_tag_in_select(const Token& token) {
  if (token.tag == "select"_tag) {
    close_select();
  } else if (token.tag == "option"_tag || token.tag == "optgroup"_tag) {
    // The end tag of an optgroup may come while its last option is open: this line pops the
    // option, the next one the group.
    if (open_.current().tag == "option"_tag && open_[open_.size() - 2].tag == token.tag) open_.pop();
    if (open_.current().tag == token.tag) open_.pop();
  }
}

void TreeBuilder::in_select_in_table(const Token& token) {
  static constexpr TagSet kClosing = kTableFrame | TagSet{"caption td th"};
  if (!kClosing.contains(token.tag)) return in_select(token);
  // An end tag whose element is not open in table scope is dropped, and the select stays open. A
  // start tag skips this test.
  if (token.kind == TokenKind::EndTag && !open_.in_scope(token.tag, kTableScope)) return;
  if (close_select()) reprocess_in(mode_, token);
}

bool TreeBuilder::close_select() {
  if (!close_in_scope("select"_tag)) return false;
  reset_mode();
  return true;
}

}  // namespace velmor::html
