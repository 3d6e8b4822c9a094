/*
 * Keeps the list in order of opening, with null elements as markers between its sections. Lookups
 * run from the newest entry back to the nearest marker, so the latest match wins and older
 * sections stay out of reach.
 */
#include "html/formatting_elements.hpp"

#include <functional>

namespace velmor::html {
namespace {

constexpr int kMaxAlike = 3;

/// The same whatever the order of the attributes.
std::size_t digest_of(const Node& element) {
  const std::hash<std::string_view> hash;
  std::size_t digest = element.tag;
  // Adding makes the order irrelevant. Both factors are made odd, so that no product is zero and
  // each attribute counts.
  for (const auto& [name, value] : element.attributes) digest += (hash(name) | 1U) * (hash(value) | 1U);
  return digest;
}

}  // namespace

template <typename Test>
std::optional<std::size_t> FormattingElements::find_last(Test test) {
  auto end = size();
  while (end > 0 && entries_[end - 1].element != nullptr && !test(entries_[end - 1])) --end;
  budget_.spend(size() - end);
  if (end == 0 || entries_[end - 1].element == nullptr) return std::nullopt;
  return end - 1;
}

std::optional<std::size_t> FormattingElements::find(Tag tag) {
  return find_last([&](const Entry& entry) { return entry.element->tag == tag; });
}

std::optional<std::size_t> FormattingElements::find(const Node& element) {
  return find_last([&](const Entry& entry) { return entry.element == &element; });
}

// With an open "b" followed by a closed "i" and a closed "u", the answer is 1.
std::size_t FormattingElements::first_closed() const {
  auto first = size();
  while (first > 0 && entries_[first - 1].element != nullptr && !entries_[first - 1].element->is_open) --first;
  return first;
}

void FormattingElements::push(Node& element) {
  budget_.spend(WorkBudget::kNodeCost);  // Tracking and closing it costs as much again as creating it.
  const auto digest = digest_of(element);
  int alike = 0;
  // The test counts as it goes from newest to oldest, so it accepts the third match, which is the
  // one to forget.
  const auto oldest = find_last([&](const Entry& entry) { return entry.digest == digest && ++alike == kMaxAlike; });
  if (oldest) remove(*oldest);
  entries_.push_back({&element, digest});
}

void FormattingElements::remove(std::size_t position) {
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
}

// Inserting first may shift the original: moving 3 after 1 inserts at 2 and removes 4, while
// moving 1 after 3 inserts at 4 and removes 1.
void FormattingElements::move_after(std::size_t position, std::size_t anchor) {
  const auto entry = entries_[position];
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(anchor + 1), entry);
  remove(anchor < position ? position + 1 : position);
}

// Without a marker this empties the list.
void FormattingElements::pop_through_marker() {
  while (!entries_.empty() && entries_.back().element != nullptr) entries_.pop_back();
  if (!entries_.empty()) entries_.pop_back();
}

}  // namespace velmor::html
