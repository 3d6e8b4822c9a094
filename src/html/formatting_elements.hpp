#pragma once

#include <optional>
#include <vector>

#include "html/tree.hpp"
#include "html/work_budget.hpp"

namespace velmor::html {

/// The standard's list of active formatting elements: the "b", "font" and "a" that still apply, open or not.
/// A marker keeps those before it out of a cell, a caption or the like. Searches stop there, and are charged to the
/// budget.
class FormattingElements {
 public:
  explicit FormattingElements(WorkBudget& budget) : budget_(budget) {}

  [[nodiscard]] std::size_t size() const { return entries_.size(); }
  [[nodiscard]] Node& operator[](std::size_t position) const { return *entries_[position].element; }

  std::optional<std::size_t> find(Tag tag);
  std::optional<std::size_t> find(const Node& element);
  /// Where the entries begin that were closed by something else than their end tag; `size()` when there are none.
  [[nodiscard]] std::size_t first_closed() const;

  /// Adds `element`, and forgets the oldest when three like it are there already.
  void push(Node& element);
  void remove(std::size_t position);
  /// Puts a clone in the place of its original.
  void replace(std::size_t position, Node& clone) { entries_[position].element = &clone; }
  void move_after(std::size_t position, std::size_t anchor);

  void push_marker() { entries_.emplace_back(); }
  void pop_through_marker();

 private:
  struct Entry {
    Node* element = nullptr;  ///< Null in a marker.
    std::size_t digest = 0;   ///< Of the tag and the attributes. A collision costs one reopened element.
  };

  template <typename Test>
  std::optional<std::size_t> find_last(Test test);

  WorkBudget& budget_;
  std::vector<Entry> entries_;
};

}  // namespace velmor::html
