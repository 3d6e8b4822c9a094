#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dav/content/content_object.hpp"

/// The properties of a vCard that have more structure than a text.
namespace velmor::dav {

/// One mail address or telephone number.
struct DavContactValue {
  /// The same for the same value, in any card.
  std::string id{};
  std::string value{};
  /// Such as "home", or "HOME,FAX": each type of the value but the preference, separated by commas.
  std::string label{};
  bool primary = false;

  bool operator==(const DavContactValue&) const = default;

  static void fields(auto& self, auto&& field) {
    field("id", self.id);
    field("value", self.value);
    field("label", self.label);
    field("primary", self.primary);
  }
};

/// The TYPE values of a line, and the bare words by which vCard 2.1 writes them (`TEL;WORK;VOICE`), in their order.
std::vector<std::string_view> type_values(const ContentLine& line);

/// None unless the line is of that property, "EMAIL" or "TEL", and has a value.
std::optional<DavContactValue> typed_value(const ContentLine& line, std::string_view name);
std::vector<DavContactValue> typed_values(const Properties& card, std::string_view name);

/// N's components, still escaped: last name, first name, middle names, prefixes, suffixes. There are at least five.
std::vector<std::string_view> name_components(const Properties& card);
/// One component as it is shown: its values unescaped, separated by a comma and a space.
std::string component_text(std::string_view component);
/// A value of several components, such as ORG's organisation and units, shown the same way. None without the property.
std::optional<std::string> structured_text(const Properties& card, std::string_view name);

bool is_group(const Properties& card);
/// The entries of a group, as they name its members.
std::vector<std::string> group_members(const Properties& card);

}  // namespace velmor::dav
