/*
 * Turns the tokenizer's tokens into a tree until the input or the work budget runs out. Each token
 * passes the checks in `process`, then goes to the foreign rules or to those of the current mode,
 * which may switch modes and ask for the token again through `reprocessed_`. New nodes go under
 * the innermost open element, or near the table when foster parenting is on. Once the budget is
 * spent, the rest of the input is kept as plain text only.
 */
#include "html/tree_builder.hpp"

#include <optional>
#include <string>
#include <utility>

namespace velmor::html {
namespace {

constexpr std::size_t kMaxDepth = 512;  // WebKit flattens at the same depth.
constexpr TagSet kTextElements = kRawTextElements | kEscapableTextElements;

}  // namespace

// Members are built in the order the class declares them, so `budget_` exists before `open_` and
// `formatting_` receive it.
TreeBuilder::TreeBuilder(std::string_view html, Tree& tree)
    : tree_(tree), tokenizer_(html, tree), budget_(html.size()), open_(tree.root(), budget_), formatting_(budget_) {}

void TreeBuilder::build() {
  while (!budget_.exhausted()) {
    const auto token = tokenizer_.next(open_.current().space == Namespace::Html ? Cdata::Comment : Cdata::Text);
    if (!token) return;
    process(*token);
  }
  keep_remaining_text();
}

void TreeBuilder::process(Token token) {
  const bool is_text = token.kind == TokenKind::Text;
  // The exchange clears the flag on any token, so only the very next one can lose a line feed. A
  // text of just "\n" becomes empty and is dropped at the end.
  if (std::exchange(skip_line_feed_, false) && is_text && token.text.starts_with('\n')) token.text.remove_prefix(1);
  if (token.kind == TokenKind::Comment) return insert_leaf(NodeKind::Comment, token.text);
  if (nests_too_deep(token)) return ignore(token);
  // Foreign content branches off before NULs are removed, so its rules still see them.
  if (is_foreign(token)) return in_foreign_content(token);
  if (is_text) token.text = without_nulls(token.text);
  if (!token.text.empty()) process_in_mode(token);
}

// A mode that hands its token to another only asks for it, so that the stack stays flat however often that happens.
void TreeBuilder::process_in_mode(const Token& token) {
  auto current = token;
  for (;;) {
    apply_mode(current);
    if (!reprocessed_) return;
    // Emptying the slot here lets the loop end as soon as a mode does not ask again.
    current = *std::exchange(reprocessed_, std::nullopt);
  }
}

void TreeBuilder::apply_mode(const Token& token) {
  // Every mode hands this one to the rules of the head.
  if (ends(token, "template"_tag)) return end_template();
  switch (mode_) {
    case Mode::Body: return in_body(token);
    case Mode::Table: return in_table(token);
    case Mode::Caption: return in_caption(token);
    case Mode::ColumnGroup: return in_column_group(token);
    case Mode::TableBody: return in_table_body(token);
    case Mode::Row: return in_row(token);
    case Mode::Cell: return in_cell(token);
    case Mode::Select: return in_select(token);
    case Mode::SelectInTable: return in_select_in_table(token);
    case Mode::Template: return in_template(token);
  }
}

void TreeBuilder::reprocess_in(Mode mode, const Token& token) {
  mode_ = mode;
  reprocessed_ = token;
}

void TreeBuilder::reset_mode() {
  static constexpr TagSet kDeciding = kTableParts | TagSet{"select table template"};
  mode_ = [&] {
    switch (open_[open_.find_any(kDeciding)].tag) {
      case "select"_tag: return open_.in_scope("table"_tag, kTableScope) ? Mode::SelectInTable : Mode::Select;
      case "td"_tag:
      case "th"_tag: return Mode::Cell;
      case "tr"_tag: return Mode::Row;
      case "tbody"_tag:
      case "thead"_tag:
      case "tfoot"_tag: return Mode::TableBody;
      case "caption"_tag: return Mode::Caption;
      case "colgroup"_tag: return Mode::ColumnGroup;
      case "table"_tag: return Mode::Table;
      // `template_modes_` must hold an entry for as long as a template is open.
      case "template"_tag: return template_modes_.back();
      default: return Mode::Body;
    }
  }();
}

// With 513 elements open, a start tag is refused unless it is void or holds only text, as those
// take no child elements. Foreign ones are refused regardless, while end tags and text still pass.
bool TreeBuilder::nests_too_deep(const Token& token) const {
  if (open_.size() <= kMaxDepth || token.kind != TokenKind::StartTag) return false;
  return is_foreign(token) || !(kVoidElements.contains(token.tag) || kTextElements.contains(token.tag));
}

/// Code must not come out as text because the tag around it was dropped.
void TreeBuilder::ignore(const Token& token) {
  if (starts(token, "script"_tag) || starts(token, "style"_tag)) tokenizer_.read_text_content(token.tag);
}

void TreeBuilder::keep_remaining_text() {
  std::string text;
  while (const auto token = tokenizer_.next(Cdata::Comment)) {
    if (token->kind == TokenKind::Text) text += token->text;
    // Start and end tags of special elements both break the line, but a line feed already at the
    // end is not doubled.
    if (kSpecialElements.contains(token->tag) && !text.ends_with('\n')) text += '\n';
    ignore(*token);
  }
  std::erase(text, '\0');
  tree_.root().insert(create({.kind = NodeKind::Text, .text = tree_.keep(text)}));
}

Node& TreeBuilder::create(const Node& node) {
  // An element with two attributes costs 48 + 2 * 16 = 80 steps.
  budget_.spend(WorkBudget::kNodeCost + WorkBudget::kAttributeCost * node.attributes.size());
  return tree_.keep(node);
}

Node& TreeBuilder::clone(const Node& element) {
  // The attribute list is shared, yet its bytes are charged for every clone: a 5-byte name with a
  // 10-byte value costs 8 * 15 = 120 steps.
  for (const auto& [name, value] : element.attributes) {
    budget_.spend(WorkBudget::kClonedByteCost * (name.size() + value.size()));
  }
  // Only these fields are carried over, so the clone starts without links and not marked as open.
  return create({.tag = element.tag, .text = element.text, .attributes = element.attributes});
}

void TreeBuilder::place(Node& node, Node& target) {
  // Foster parenting applies only where the target is a part that cannot hold text; a "td" still
  // takes its content directly.
  if (!foster_parenting_ || !kTableFrame.contains(target.tag)) return target.insert(node);
  Node& holder = open_[open_.find_any(kTableScope)];
  // Text meant for a "tr" lands just before the table, in the table's parent. If the holder is not
  // a table, the node becomes its last child.
  if (holder.tag == "table"_tag) return holder.parent->insert(node, &holder);
  holder.insert(node);
}

Node& TreeBuilder::insert_element(const Token& token) {
  // The token's attribute list lasts only until the next token, so it is copied; its name already
  // lasts as long as the tree.
  Node& element = create({.tag = token.tag, .text = token.text, .attributes = tree_.keep(token.attributes)});
  place(element, open_.current());
  open_.push(element);
  return element;
}

void TreeBuilder::insert_implied(Tag tag) { insert_element({.tag = tag, .text = tag_name(tag)}); }

void TreeBuilder::insert_void(const Token& token) {
  insert_element(token);
  open_.pop();
}

void TreeBuilder::insert_text_element(const Token& token) {
  insert_element(token);
  // This has to come before any other read from the tokenizer. It consumes the end tag too, so the
  // element is popped here.
  auto text = tokenizer_.read_text_content(token.tag);
  if (token.tag == "textarea"_tag && text.starts_with('\n')) text.remove_prefix(1);
  if (token.tag == "plaintext"_tag && !text.empty()) reopen_formatting();
  insert_leaf(NodeKind::Text, text);
  open_.pop();
}

void TreeBuilder::insert_leaf(NodeKind kind, std::string_view text) {
  // Empty text makes no node, but an empty comment does.
  if (kind == NodeKind::Comment || !text.empty()) place(create({.kind = kind, .text = text}), open_.current());
}

std::string_view TreeBuilder::without_nulls(std::string_view text) {
  if (!text.contains('\0')) return text;
  std::string kept{text};
  std::erase(kept, '\0');
  // The local string dies on return, so the shortened text moves to the arena; text without NULs
  // keeps its old view.
  return tree_.keep(kept);
}

}  // namespace velmor::html
