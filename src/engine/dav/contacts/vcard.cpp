#include "engine/dav/contacts/vcard.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <fmt/format.h>

#include "base/digest.hpp"
#include "base/text.hpp"

namespace velmor::dav {
namespace {

constexpr std::size_t kNameComponents = 5;

bool is_preference(std::string_view word) { return equals_ignoring_case(word, "PREF"); }

std::string trimmed_text(const ContentLine& line) { return std::string(trim(unescape_text(line.value))); }

std::vector<std::string_view> type_values(const ContentLine& line) {
  const auto types = line.parameter("TYPE");
  if (!types) return {};
  std::vector<std::string_view> values = split(*types, ",");
  std::ranges::transform(values, values.begin(), trim);
  return values;
}

}  // namespace

std::optional<DavContactValue> typed_value(const ContentLine& line, std::string_view name) {
  if (!line.is(name)) return std::nullopt;
  const std::string value = trimmed_text(line);
  if (value.empty()) return std::nullopt;

  const auto types = type_values(line);
  const auto label = std::ranges::find_if_not(types, is_preference);
  const auto marks_preference = [](std::string_view parameter) {
    return is_preference(parameter) || equals_ignoring_case(parameter, "PREF=1");
  };
  return DavContactValue{
      .id = name_digest_text(fmt::format("{}\n{}", name, value)),
      .value = value,
      .label = std::string(label == types.end() ? "other" : *label),
      .primary = std::ranges::any_of(types, is_preference) || std::ranges::any_of(line.parameters(), marks_preference),
  };
}

std::vector<DavContactValue> typed_values(Properties card, std::string_view name) {
  std::vector<DavContactValue> values;
  for (const ContentLine& line : card) {
    if (auto value = typed_value(line, name)) values.push_back(*std::move(value));
  }
  return values;
}

std::vector<std::string_view> name_components(Properties card) {
  const ContentLine* line = find_property(card, "N");
  std::vector<std::string_view> components = split_structured_value(line != nullptr ? line->value : "");
  components.resize(std::max(components.size(), kNameComponents));
  return components;
}

// vCard 3.0 has no groups: the names in X-ADDRESSBOOKSERVER are the extension that servers use with it.

bool is_group(Properties card) {
  return std::ranges::any_of(card, [](const ContentLine& line) {
    return (line.is("KIND") || line.is("X-ADDRESSBOOKSERVER-KIND")) && equals_ignoring_case(line.value, "group");
  });
}

std::vector<std::string> group_members(Properties card) {
  std::vector<std::string> members;
  for (const ContentLine& line : card) {
    if (!line.is("MEMBER") && !line.is("X-ADDRESSBOOKSERVER-MEMBER")) continue;
    if (std::string member = trimmed_text(line); !member.empty()) members.push_back(std::move(member));
  }
  return members;
}

}  // namespace velmor::dav
