// The insertion modes of a table and of its parts.

#include <algorithm>
#include <string>

#include "base/text.hpp"
#include "html/tree_builder.hpp"

namespace velmor::html {
namespace {

constexpr TagSet kSections{"tbody tfoot thead"};
constexpr TagSet kCells{"td th"};
constexpr TagSet kSectionContext = kSections | TagSet{"template"};
constexpr TagSet kRowContext{"tr template"};
/// End tags that mean nothing in a table, once each mode has dealt with its own.
constexpr TagSet kStrayEnds = kTableParts | TagSet{"body html"};

bool is_hidden_input(const Token& token) {
  // An input without a type compares as an empty string and so is not hidden.
  return token.tag == "input"_tag &&
         equals_ignoring_case(find_attribute(token.attributes, "type").value_or(""), "hidden");
}

}  // namespace

void TreeBuilder::in_table(const Token& token) {
  if (token.kind == TokenKind::Text) return text_in_table(token);
  if (token.kind == TokenKind::StartTag) return start_tag_in_table(token);
  if (token.tag == "table"_tag) {
    close_table();
  } else if (!kStrayEnds.contains(token.tag)) {
    foster(token);
  }
}

void TreeBuilder::text_in_table(const Token& token) {
  // White space directly between table parts stays where it is. One other character sends the
  // whole token to foster, its spaces included.
  const bool between_parts = kTableFrame.contains(open_.current().tag) || open_.current().tag == "template"_tag;
  if (between_parts && std::ranges::all_of(token.text, is_space)) return insert_leaf(NodeKind::Text, token.text);
  foster(token);
}

void TreeBuilder::start_tag_in_table(const Token& token) {
  // Closes whatever is still open inside the table, so that the new part becomes a child of the
  // table or template and not of a stray element.
  if (kTableParts.contains(token.tag)) open_.pop_until(kTableScope);
  const auto enter = [&](Mode mode) {
    insert_element(token);
    mode_ = mode;
  };
  switch (token.tag) {
    // The marker is taken off again in in_caption, when the caption closes.
    case "caption"_tag: formatting_.push_marker(); return enter(Mode::Caption);
    case "colgroup"_tag: return enter(Mode::ColumnGroup);
    // A column needs a group around it: one is made up, and the same token is then handled by
    // in_column_group.
    case "col"_tag: insert_implied("colgroup"_tag); return reprocess_in(Mode::ColumnGroup, token);
    case "tbody"_tag:
    case "tfoot"_tag:
    case "thead"_tag: return enter(Mode::TableBody);
    case "td"_tag:
    case "th"_tag:
    // Missing levels are filled in one mode at a time. A "td" straight inside a table gets a
    // "tbody" here, a "tr" in in_table_body, and is itself inserted by in_row.
    case "tr"_tag: insert_implied("tbody"_tag); return reprocess_in(Mode::TableBody, token);
    case "script"_tag:
    case "style"_tag:
    case "template"_tag: return in_body(token);
    case "table"_tag:
      // A table start tag directly inside a table ends the open one first. The token is then
      // handled in the mode that close_table has set, or dropped if no table could be closed.
      if (close_table()) reprocess_in(mode_, token);
      return;
    case "form"_tag:
      // The form is remembered in form_ but popped at once, so it stays empty in the tree. A
      // second form, or one while a template is open, is ignored.
      if (form_ != nullptr || open_.contains("template"_tag)) return;
      form_ = &insert_element(token);
      return open_.pop();
    default: return is_hidden_input(token) ? insert_void(token) : foster(token);
  }
}

void TreeBuilder::foster(const Token& token) {
  // The flag holds only while in_body handles this one token; left set, it would also affect later
  // tokens that do belong where they stand.
  foster_parenting_ = true;
  in_body(token);
  foster_parenting_ = false;
}

bool TreeBuilder::close_table() {
  if (!close_in_scope("table"_tag, kTableScope)) return false;
  // The mode is reset only after the table has been popped, and callers read mode_ after this
  // returns.
  reset_mode();
  return true;
}

void TreeBuilder::in_caption(const Token& token) {
  // Three things end a caption: its own end tag, the end of the table, and the start of another
  // table part. Each is passed on to Table mode once the caption is closed; if no caption is in
  // scope, the token is dropped.
  if (ends(token, "caption"_tag) || ends(token, "table"_tag) || starts(token, kTableParts)) {
    if (!close_in_scope("caption"_tag, kTableScope)) return;
    formatting_.pop_through_marker();
    reprocess_in(Mode::Table, token);
  } else if (!ends(token, kStrayEnds)) {
    in_body(token);
  }
}

// The token is taken by value because its text is shortened below before it is passed on.
void TreeBuilder::in_column_group(Token token) {
  if (starts(token, "col"_tag)) return insert_void(token);
  if (starts(token, "template"_tag)) return start_template(token);
  if (starts(token, "html"_tag) || ends(token, "col"_tag)) return;

  const bool can_close = open_.current().tag == "colgroup"_tag;
  if (token.kind == TokenKind::Text) {
    // White space stays. The first other character closes the group; where there is none to close, it is dropped.
    std::string spaces{token.text.begin(),
                       can_close ? std::ranges::find_if_not(token.text, is_space) : token.text.end()};
    // With a colgroup open, two spaces and "x" leave "x" in the token. Without one, the whole text
    // was taken, so nothing is left; from "a b" only the space survives the next step.
    token.text.remove_prefix(spaces.size());
    std::erase_if(spaces, [](char c) { return !is_space(c); });
    // The string is local, so its characters are stored in the tree, where the new node can go on
    // referring to them.
    insert_leaf(NodeKind::Text, tree_.keep(spaces));
  }
  // Text of spaces alone ends here, with the group still open.
  if (!can_close || token.text.empty()) return;
  open_.pop();
  reprocess_in(Mode::Table, token);
}

void TreeBuilder::in_table_body(const Token& token) {
  if (starts(token, "tr"_tag)) {
    // Ends a row or stray elements left open, down to the section or template that is to hold the
    // new row.
    open_.pop_until(kSectionContext);
    insert_element(token);
    mode_ = Mode::Row;
  } else if (starts(token, kCells)) {
    open_.pop_until(kSectionContext);
    insert_implied("tr"_tag);
    reprocess_in(Mode::Row, token);
  } else if (ends(token, kSections)) {
    if (close_in_scope(token.tag, kTableScope)) mode_ = Mode::Table;
  } else if (starts(token, kTableParts) || ends(token, "table"_tag)) {
    // The test must come before pop_through, which pops everything down to the root when it finds
    // no match. A "tbody" start tag inside a "thead" passes: the "thead" is closed and the token
    // goes to Table mode.
    if (!open_.in_scope(kSections, kTableScope)) return;
    open_.pop_through(kSections);
    reprocess_in(Mode::Table, token);
  } else {
    in_table(token);
  }
}

void TreeBuilder::in_row(const Token& token) {
  if (starts(token, kCells)) {
    open_.pop_until(kRowContext);
    insert_element(token);
    // Pairs with pop_through_marker in in_cell, which runs when the cell closes.
    formatting_.push_marker();
    mode_ = Mode::Cell;
  } else if (starts(token, kTableParts) || ends(token, kTableFrame)) {
    // The end tag of a section that is not open must not end the row: inside a "tbody", the end of
    // a "tfoot" is ignored.
    if (ends(token, kSections) && !open_.in_scope(token.tag, kTableScope)) return;
    if (close_in_scope("tr"_tag, kTableScope)) reprocess_in(Mode::TableBody, token);
  } else {
    in_table(token);
  }
}

void TreeBuilder::in_cell(const Token& token) {
  const bool ends_cell_or_more = ends(token, kCells) || ends(token, kTableFrame);
  if (ends_cell_or_more || starts(token, kTableParts)) {
    // An end tag needs its own element in table scope, so the end of a "th" does nothing inside a
    // "td". A start tag needs just some open cell.
    if (!(ends_cell_or_more ? open_.in_scope(token.tag, kTableScope) : open_.in_scope(kCells, kTableScope))) return;
    open_.pop_through(kCells);
    formatting_.pop_through_marker();
    // Row mode then acts on the same token: a "td" start tag, for instance, opens the next cell
    // there.
    reprocess_in(Mode::Row, token);
  } else if (!ends(token, kStrayEnds)) {
    in_body(token);
  }
}

}  // namespace velmor::html
