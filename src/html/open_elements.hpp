#pragma once

#include <array>
#include <optional>
#include <vector>

#include "html/tree.hpp"
#include "html/work_budget.hpp"

namespace velmor::html {

inline constexpr TagSet kMathTextPoints{"math/mi math/mo math/mn math/ms math/mtext"};
inline constexpr TagSet kHtmlIntegrationPoints{"math/html svg/foreignobject svg/desc svg/title"};

// Each scope is the set of elements at which a search down the stack stops.
inline constexpr TagSet kTableScope{"html table template"};
inline constexpr TagSet kDefaultScope = kTableScope | kMathTextPoints | kHtmlIntegrationPoints |
                                        TagSet{"applet caption td th marquee object math/annotation-xml"};
inline constexpr TagSet kListItemScope = kDefaultScope | TagSet{"ol ul"};
inline constexpr TagSet kButtonScope = kDefaultScope | TagSet{"button"};

/// The standard's "special" category.
inline constexpr TagSet kSpecialElements =
    kButtonScope | kHeadings | kVoidElements | kRawTextElements | kEscapableTextElements |
    TagSet{
        "address article aside blockquote body center colgroup dd details dir div dl dt fieldset figcaption figure "
        "footer form frameset head header hgroup li listing main menu nav noscript ol p pre search section select "
        "summary tbody tfoot thead tr ul"};

/// The standard's stack of open elements. Position 0 is the root, which stays. Searches are charged to the budget.
class OpenElements {
 public:
  OpenElements(Node& root, WorkBudget& budget);

  [[nodiscard]] std::size_t size() const { return elements_.size(); }
  [[nodiscard]] Node& operator[](std::size_t position) const { return *elements_[position]; }
  [[nodiscard]] Node& current() const { return *elements_.back(); }
  [[nodiscard]] bool contains(Tag tag) const { return counts_[tag] > 0; }

  /// The position of the innermost element that passes `test`, else of the root.
  template <typename Test>
  std::size_t find(Test test) {
    auto position = size() - 1;
    while (position > 0 && !test(*elements_[position])) --position;
    budget_.spend(size() - position);
    return position;
  }
  std::size_t find_any(const TagSet& tags);
  std::size_t position_of(const Node& element);

  bool in_scope(Tag tag, const TagSet& scope = kDefaultScope);
  bool in_scope(const TagSet& tags, const TagSet& scope = kDefaultScope);
  bool in_scope(const Node& element);

  void push(Node& element);
  void insert(std::size_t position, Node& element);
  void remove(std::size_t position);
  void pop();
  /// Pops the element at `position` and all those inside it.
  void pop_from(std::size_t position);
  /// Pops up to and including the innermost element that has the tag.
  void pop_through(Tag tag);
  void pop_through(const TagSet& tags);
  /// Pops until the current element has one of `tags`.
  void pop_until(const TagSet& tags);
  /// Pops the elements whose end tag may be left out, such as "p" and "li".
  void pop_implied(Tag except = kOtherTag);

 private:
  void note_opened(Node& element);
  void note_closed(Node& element);

  WorkBudget& budget_;
  std::vector<Node*> elements_;
  /// Most searches are for an element that is not open at all, which these answer at once.
  std::array<std::size_t, kTagNames.size()> counts_{};
};

}  // namespace velmor::html
