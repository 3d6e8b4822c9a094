/*
 * Links nodes into a tree by raw pointers, and copies nodes, texts and attribute lists into an
 * arena that releases them all together.
 */
#include "html/tree.hpp"

namespace velmor::html {

std::optional<std::string_view> find_attribute(std::span<const Attribute> attributes, std::string_view name) {
  const auto found = std::ranges::find(attributes, name, &Attribute::name);
  if (found == attributes.end()) return std::nullopt;
  return found->value;
}

void Node::insert(Node& child, Node* sibling) {
  // Detaching first matters when `child` already stands just before `sibling`: it corrects
  // `sibling->previous`, which would otherwise make `child` its own neighbour. `sibling` must be
  // null or another child of this node.
  child.detach();
  child.parent = this;
  child.next = sibling;
  child.previous = sibling != nullptr ? sibling->previous : last_child;
  (child.previous != nullptr ? child.previous->next : first_child) = &child;
  (sibling != nullptr ? sibling->previous : last_child) = &child;
}

// The node's own links are left stale; `insert`, the one caller, overwrites all three.
void Node::detach() {
  if (parent == nullptr) return;
  (previous != nullptr ? previous->next : parent->first_child) = next;
  (next != nullptr ? next->previous : parent->last_child) = previous;
}

Tree::Tree()
    : arena_(std::make_unique<std::pmr::monotonic_buffer_resource>()),
      root_(&keep(Node{.tag = "html"_tag, .text = "html"})) {}

template <typename T>
std::span<T> Tree::copy(std::span<const T> items) {
  static_assert(std::is_trivially_destructible_v<T>, "The arena runs no destructor.");
  if (items.empty()) return {};
  T* const kept = std::pmr::polymorphic_allocator<T>{arena_.get()}.allocate(items.size());
  std::uninitialized_copy(items.begin(), items.end(), kept);
  return {kept, items.size()};
}

Node& Tree::keep(const Node& node) { return copy(std::span{&node, 1}).front(); }

std::string_view Tree::keep(std::string_view text) { return {copy(std::span{text}).data(), text.size()}; }

// The copy is shallow: names and values still view their old bytes, which must last as long as the
// tree.
std::span<const Attribute> Tree::keep(std::span<const Attribute> attributes) { return copy(attributes); }

}  // namespace velmor::html
