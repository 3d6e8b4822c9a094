// Formatting elements that overlap others, as in "<b><p></b>": the standard's adoption agency algorithm.

#include "html/tree_builder.hpp"

namespace velmor::html {
namespace {

// Repairs formatting whose end tag comes while a block inside it is still open, by cloning
// elements so that the tree stays properly nested. The stack of open elements and the formatting
// list are changed together: a clone takes its original's place in both. Both limits bound how
// much one end tag can clone.
constexpr int kMaxAdoptions = 8;
constexpr int kMaxClonedAncestors = 3;

}  // namespace

void TreeBuilder::start_formatting(const Token& token) {
  if (const auto entry = token.tag == "a"_tag ? formatting_.find(token.tag) : std::nullopt) {
    const Node& unclosed = formatting_[*entry];
    // This may give up before the old link is gone, so the next two lines take it off the list and
    // the stack.
    end_formatting(token);
    if (const auto left = formatting_.find(unclosed)) formatting_.remove(*left);
    if (unclosed.is_open) open_.remove(open_.position_of(unclosed));
  }
  reopen_formatting();
  if (token.tag == "nobr"_tag && open_.in_scope(token.tag)) {
    end_formatting(token);
    reopen_formatting();
  }
  formatting_.push(insert_element(token));
}

void TreeBuilder::end_formatting(const Token& token) {
  // The element was dropped from the list, for instance as the oldest of too many alike, so it is
  // closed plainly.
  if (open_.current().tag == token.tag && !formatting_.find(open_.current())) return open_.pop();

  for (int round = 0; round < kMaxAdoptions; ++round) {
    const auto entry = formatting_.find(token.tag);
    if (!entry) return end_other_element(token);
    Node& element = formatting_[*entry];
    // Something else closed it already; forgetting it keeps it from being reopened.
    if (!element.is_open) return formatting_.remove(*entry);
    if (!open_.in_scope(element)) return;

    const auto position = open_.position_of(element);
    auto block = position + 1;
    while (block < open_.size() && !kSpecialElements.contains(open_[block].tag)) ++block;
    if (block == open_.size()) {
      // In "<b><i></b>" the "i" is popped too but stays listed, so the next text reopens it.
      open_.pop_from(position);
      return formatting_.remove(*entry);
    }
    adopt(element, open_[block]);
  }
}

/// Moves `block` out of `formatting`, with clones of the formatting that lay between them around it and a clone of
/// `formatting` inside it.
void TreeBuilder::adopt(Node& formatting, Node& block) {
  // With "<b><i><p>x</b>", a clone of "i" goes round the paragraph and a clone of "b" round its
  // text: "<b><i></i></b><i><p><b>x</b></p></i>". The next round then closes that inner "b".
  Node* outermost = &block;
  const Node* bookmark = &formatting;
  auto position = open_.position_of(block) - 1;
  for (int count = 1; &open_[position] != &formatting; --position, ++count) {
    Node& between = open_[position];
    open_.remove(position);
    const auto entry = formatting_.find(between);
    if (entry && count > kMaxClonedAncestors) formatting_.remove(*entry);
    // What is not cloned has left the stack, but stays in the tree.
    if (!entry || count > kMaxClonedAncestors) continue;

    Node& copy = clone(between);
    formatting_.replace(*entry, copy);
    open_.insert(position, copy);
    // The clone of `formatting` will lie inside this innermost clone, so it must follow it in the
    // list.
    if (outermost == &block) bookmark = &copy;
    copy.insert(*outermost);
    outermost = &copy;
  }
  place(*outermost, open_[position - 1]);

  Node& copy = clone(formatting);
  // The children move before the clone is inserted into `block`, or it would be among them.
  while (block.first_child != nullptr) {
    budget_.spend(2);
    copy.insert(*block.first_child);
  }
  block.insert(copy);

  const auto entry = formatting_.find(formatting).value();
  const auto anchor = formatting_.find(*bookmark).value();
  formatting_.replace(entry, copy);
  formatting_.move_after(entry, anchor);
  // `position` still points at `formatting`, since the walk changed the stack only above it.
  open_.remove(position);
  open_.insert(open_.position_of(block) + 1, copy);
}

// Each clone becomes the current element and so the parent of the next, which restores the
// original nesting.
void TreeBuilder::reopen_formatting() {
  for (auto entry = formatting_.first_closed(); entry < formatting_.size(); ++entry) {
    Node& copy = clone(formatting_[entry]);
    place(copy, open_.current());
    open_.push(copy);
    formatting_.replace(entry, copy);
  }
}

}  // namespace velmor::html
