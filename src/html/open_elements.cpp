/*
 * Keeps the stack of open elements in step with two records of it: the is_open flag of each
 * element and the count of open elements per tag. Pushes, inserts, removals and pops go through
 * note_opened or note_closed, so that both change with the stack. Scope tests and the tag-driven
 * pops are built on find, which walks from the innermost element outwards.
 */
#include "html/open_elements.hpp"

namespace velmor::html {

OpenElements::OpenElements(Node& root, WorkBudget& budget) : budget_(budget) { push(root); }

std::size_t OpenElements::find_any(const TagSet& tags) {
  return find([&](const Node& node) { return tags.contains(node.tag); });
}

std::size_t OpenElements::position_of(const Node& element) {
  return find([&](const Node& node) { return &node == &element; });
}

bool OpenElements::in_scope(Tag tag, const TagSet& scope) {
  // The count rules out a tag that is not open without walking the stack or spending budget.
  if (!contains(tag)) return false;
  // The search stops at the tag or at a scope boundary, whichever is further in, so the tag found
  // there tells which came first.
  return elements_[find([&](const Node& node) { return node.tag == tag || scope.contains(node.tag); })]->tag == tag;
}

bool OpenElements::in_scope(const TagSet& tags, const TagSet& scope) {
  const auto position = find([&](const Node& node) { return tags.contains(node.tag) || scope.contains(node.tag); });
  return tags.contains(elements_[position]->tag);
}

bool OpenElements::in_scope(const Node& element) {
  const auto position = find([&](const Node& node) { return &node == &element || kDefaultScope.contains(node.tag); });
  return elements_[position] == &element;
}

void OpenElements::push(Node& element) {
  elements_.push_back(&element);
  note_opened(element);
}

void OpenElements::insert(std::size_t position, Node& element) {
  elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(position), &element);
  note_opened(element);
}

void OpenElements::remove(std::size_t position) {
  // This must come before the erase, which takes the pointer out of the stack.
  note_closed(*elements_[position]);
  elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(position));
}

void OpenElements::pop() { pop_from(size() - 1); }

void OpenElements::pop_from(std::size_t position) {
  // The lower limit of 1 keeps the root: a pop_through that finds no match gets position 0 and
  // still leaves one element.
  while (size() > std::max<std::size_t>(position, 1)) {
    note_closed(current());
    elements_.pop_back();
  }
}

void OpenElements::pop_through(Tag tag) {
  pop_from(find([&](const Node& node) { return node.tag == tag; }));
}

void OpenElements::pop_through(const TagSet& tags) { pop_from(find_any(tags)); }

// Adding 1 keeps the matching element itself, which becomes the current one.
void OpenElements::pop_until(const TagSet& tags) { pop_from(find_any(tags) + 1); }

void OpenElements::pop_implied(Tag except) {
  static constexpr TagSet kImplied{"dd dt li optgroup option p rb rp rt rtc"};
  while (kImplied.contains(current().tag) && current().tag != except) pop();
}

void OpenElements::note_opened(Node& element) {
  element.is_open = true;
  ++counts_[element.tag];
}

void OpenElements::note_closed(Node& element) {
  element.is_open = false;
  --counts_[element.tag];
}

}  // namespace velmor::html
