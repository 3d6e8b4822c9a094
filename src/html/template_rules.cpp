// A "template", whose first element decides which rules its content follows.

#include "html/tree_builder.hpp"

namespace velmor::html {

void TreeBuilder::start_template(const Token& token) {
  insert_element(token);
  formatting_.push_marker();
  mode_ = Mode::Template;
  // Each open template has its own entry here, so that nested templates can follow different
  // rules; end_template removes it together with the marker.
  template_modes_.push_back(mode_);
}

void TreeBuilder::end_template() {
  // Without an open template, pop_through would empty the stack down to the root.
  if (!open_.contains("template"_tag)) return;
  open_.pop_through("template"_tag);
  formatting_.pop_through_marker();
  template_modes_.pop_back();
  reset_mode();
}

void TreeBuilder::in_template(const Token& token) {
  static constexpr TagSet kHeadElements{"base basefont bgsound link meta noframes script style template title"};
  if (token.kind == TokenKind::EndTag) return;
  // These say nothing about the kind of content, so the choice stays open for a later start tag.
  if (token.kind == TokenKind::Text || kHeadElements.contains(token.tag)) return in_body(token);
  // Replaces the entry of the innermost template: a first "tr" selects TableBody, a first "td"
  // Row.
  template_modes_.back() = [&] {
    if (token.tag == "col"_tag) return Mode::ColumnGroup;
    if (token.tag == "tr"_tag) return Mode::TableBody;
    if (token.tag == "td"_tag || token.tag == "th"_tag) return Mode::Row;
    return kTableParts.contains(token.tag) ? Mode::Table : Mode::Body;
  }();
  reprocess_in(template_modes_.back(), token);
}

}  // namespace velmor::html
