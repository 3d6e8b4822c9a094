#pragma once

#include <optional>
#include <vector>

#include "html/formatting_elements.hpp"
#include "html/open_elements.hpp"
#include "html/tokenizer.hpp"
#include "html/tree.hpp"
#include "html/work_budget.hpp"

namespace velmor::html {

/// The tree construction stage of the HTML standard, behind `parse_fragment`.
///
/// A fragment in a "div" never reaches the insertion modes of the head or of framesets. The tokenizer hands over whole
/// runs of text and the whole content of a raw text element, so "text" and "in table text" need no mode either.
class TreeBuilder {
 public:
  TreeBuilder(std::string_view html, Tree& tree);

  void build();

 private:
  enum class Mode { Body, Table, Caption, ColumnGroup, TableBody, Row, Cell, Select, SelectInTable, Template };

  // tree_builder.cpp: dispatch, and the ways of inserting a node.
  void process(Token token);
  void process_in_mode(const Token& token);
  void apply_mode(const Token& token);
  /// Hands the token to the rules of another mode, once the rules at work have returned. Always their last step.
  void reprocess_in(Mode mode, const Token& token);
  void reset_mode();
  [[nodiscard]] bool nests_too_deep(const Token& token) const;
  void ignore(const Token& token);
  void keep_remaining_text();
  Node& create(const Node& node);
  Node& clone(const Node& element);
  void place(Node& node, Node& target);
  Node& insert_element(const Token& token);
  void insert_implied(Tag tag);
  void insert_void(const Token& token);
  void insert_text_element(const Token& token);
  void insert_leaf(NodeKind kind, std::string_view text);
  std::string_view without_nulls(std::string_view text);

  // body_rules.cpp
  void in_body(const Token& token);
  void start_tag_in_body(const Token& token);
  void start_block(const Token& token);
  void start_list_item(const Token& token);
  void start_form(const Token& token);
  void start_inline(const Token& token);
  void end_tag_in_body(const Token& token);
  void end_form();
  void end_other_element(const Token& token);
  bool close_in_scope(Tag tag, const TagSet& scope = kDefaultScope);

  // formatting_rules.cpp
  void start_formatting(const Token& token);
  void end_formatting(const Token& token);
  void reopen_formatting();
  void adopt(Node& formatting, Node& block);

  // table_rules.cpp
  void in_table(const Token& token);
  void text_in_table(const Token& token);
  void start_tag_in_table(const Token& token);
  void foster(const Token& token);
  bool close_table();
  void in_caption(const Token& token);
  void in_column_group(Token token);
  void in_table_body(const Token& token);
  void in_row(const Token& token);
  void in_cell(const Token& token);

  // select_rules.cpp
  void start_select(const Token& token);
  void in_select(const Token& token);
  void start_tag_in_select(const Token& token);
  void end_tag_in_select(const Token& token);
  void in_select_in_table(const Token& token);
  bool close_select();

  // template_rules.cpp
  void start_template(const Token& token);
  void end_template();
  void in_template(const Token& token);

  // foreign_rules.cpp
  [[nodiscard]] bool is_foreign(const Token& token) const;
  void in_foreign_content(const Token& token);
  void end_foreign_element(const Token& token);
  void insert_foreign(const Token& token, Namespace space);

  Tree& tree_;
  Tokenizer tokenizer_;
  WorkBudget budget_;
  OpenElements open_;
  FormattingElements formatting_;
  Mode mode_ = Mode::Body;
  std::optional<Token> reprocessed_;
  std::vector<Mode> template_modes_;
  Node* form_ = nullptr;
  /// While set, what a table cannot hold is put before it.
  bool foster_parenting_ = false;
  bool skip_line_feed_ = false;
};

/// What ends a cell or a caption by starting.
inline constexpr TagSet kTableParts{"caption col colgroup tbody td tfoot th thead tr"};
/// The parts of a table that cannot hold text.
inline constexpr TagSet kTableFrame{"table tbody tfoot thead tr"};

constexpr bool starts(const Token& token, Tag tag) { return token.kind == TokenKind::StartTag && token.tag == tag; }
constexpr bool ends(const Token& token, Tag tag) { return token.kind == TokenKind::EndTag && token.tag == tag; }

constexpr bool starts(const Token& token, const TagSet& tags) {
  return token.kind == TokenKind::StartTag && tags.contains(token.tag);
}

constexpr bool ends(const Token& token, const TagSet& tags) {
  return token.kind == TokenKind::EndTag && tags.contains(token.tag);
}

}  // namespace velmor::html
