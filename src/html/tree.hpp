#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string_view>

#include "html/tag.hpp"

namespace velmor::html {

enum class NodeKind : std::uint8_t { Element, Text, Comment };
enum class Namespace : std::uint8_t { Html, Svg, MathMl };

struct Attribute {
  std::string_view name;
  std::string_view value;
};

std::optional<std::string_view> find_attribute(std::span<const Attribute> attributes, std::string_view name);

/// Names are in lower case, in SVG and MathML too. Neighbouring text nodes are not merged, and the contents of a
/// template are held as its children.
struct Node {
  NodeKind kind = NodeKind::Element;
  Namespace space = Namespace::Html;
  Tag tag = kOtherTag;
  /// Whether the element is on the parser's stack; meaningless in a finished tree.
  bool is_open = false;
  /// The name of an element, or the content of a text or comment.
  std::string_view text{};
  std::span<const Attribute> attributes{};

  Node* parent = nullptr;
  Node* first_child = nullptr;
  Node* last_child = nullptr;
  Node* previous = nullptr;
  Node* next = nullptr;

  /// Moves `child` here from wherever it is: before `sibling`, or last.
  void insert(Node& child, Node* sibling = nullptr);

 private:
  void detach();
};

/// Owns the nodes and texts of one fragment in an arena, which is released at once whatever the tree's depth.
class Tree {
 public:
  Tree();

  /// An "html" element whose children are the fragment.
  [[nodiscard]] Node& root() { return *root_; }
  [[nodiscard]] const Node& root() const { return *root_; }

  /// These three copy their argument into the arena.
  Node& keep(const Node& node);
  std::string_view keep(std::string_view text);
  std::span<const Attribute> keep(std::span<const Attribute> attributes);

 private:
  template <typename T>
  std::span<T> copy(std::span<const T> items);

  std::unique_ptr<std::pmr::monotonic_buffer_resource> arena_;
  Node* root_;
};

enum class Visit { Children, Skip };

/// Visits the descendants of `root` in document order, without recursion. `enter` sees each node before its children;
/// `leave` sees it after them, unless `enter` answered `Visit::Skip`.
template <typename Enter, typename Leave>
void walk(const Node& root, Enter enter, Leave leave) {
  const Node* node = root.first_child;
  while (node != nullptr) {
    if (enter(*node) == Visit::Children) {
      if (node->first_child != nullptr) {
        node = node->first_child;
        continue;
      }
      leave(*node);
    }
    while (node->next == nullptr && node->parent != &root) {
      node = node->parent;
      leave(*node);
    }
    node = node->next;
  }
}

}  // namespace velmor::html
