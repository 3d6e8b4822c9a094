/*
 * Finds the tag for a name through a hash table that is built at compile time, so a lookup needs
 * no set-up at run time. Building and searching must use the same hash and the same probing steps.
 */
#include "html/tag.hpp"

namespace velmor::html {
namespace {

constexpr std::size_t kSlots = 1024;

constexpr std::size_t first_slot(std::string_view name) {
  std::size_t hash = 0;
  for (const char c : name) hash = hash * 37 + static_cast<unsigned char>(c);
  return hash % kSlots;
}

/// A hash table with linear probing, in which `kOtherTag` marks a free slot.
constexpr auto kTagsByHash = [] {
  std::array<Tag, kSlots> slots{};
  // Index 0 is left out because its value, kOtherTag, marks free slots.
  for (std::size_t index = 1; index < kTagNames.size(); ++index) {
    auto slot = first_slot(kTagNames[index]);
    while (slots[slot] != kOtherTag) slot = (slot + 1) % kSlots;
    slots[slot] = static_cast<Tag>(index);
  }
  return slots;
}();

}  // namespace

Tag find_tag(std::string_view name) {
  // The table has far more slots than names, so an unknown name reaches a free slot and yields
  // kOtherTag.
  auto slot = first_slot(name);
  while (kTagsByHash[slot] != kOtherTag && tag_name(kTagsByHash[slot]) != name) slot = (slot + 1) % kSlots;
  return kTagsByHash[slot];
}

}  // namespace velmor::html
