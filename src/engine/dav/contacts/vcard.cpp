#include "engine/dav/contacts/vcard.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include <fmt/format.h>

#include "base/digest.hpp"
#include "base/percent_encoding.hpp"
#include "base/text.hpp"

namespace velmor::dav {
namespace {

constexpr std::size_t kNameComponents = 5;
constexpr std::string_view kTelScheme = "tel:";

bool is_preference(std::string_view word) { return equals_ignoring_case(word, "PREF"); }

std::string trimmed_text(const ContentLine& line) { return std::string(trim(unescape_text(line.value()))); }

std::string_view without_quotes(std::string_view text) {
  text = trim(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return text;
}

/// Cuts a parameter value at the commas that stand outside quotes: `TYPE="work,voice"` and `TYPE=work,voice` alike.
void append_parameter_values(std::string_view value, std::vector<std::string_view>& values) {
  value = without_quotes(value);
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= value.size(); ++at) {
    if (at < value.size() && value[at] == '"') quoted = !quoted;
    if (at == value.size() || (value[at] == ',' && !quoted)) {
      values.push_back(without_quotes(value.substr(start, at - start)));
      start = at + 1;
    }
  }
}

/// "+1-418-656-9254;ext=102" reads "+1-418-656-9254 poste 102" (RFC 3966). Other parameters are left out.
std::string readable_phone_uri(std::string_view uri) {
  const auto parts = split(uri, ";");
  std::string number = repair_utf8(percent_decode(parts.front()));
  for (const std::string_view part : parts) {
    if (starts_with_ignoring_case(part, "ext=")) number += " poste " + repair_utf8(percent_decode(part.substr(4)));
  }
  return number;
}

std::string readable_value(const ContentLine& line, std::string_view name) {
  std::string value = trimmed_text(line);
  if (equals_ignoring_case(name, "TEL") && starts_with_ignoring_case(value, kTelScheme)) {
    // Trimmed as any value, once its escapes are read: the form gives it back so.
    return std::string(trim(readable_phone_uri(std::string_view(value).substr(kTelScheme.size()))));
  }
  return value;
}

/// The text of the values of one component, which an unescaped comma separates (RFC 6350, section 3.3).
std::vector<std::string> component_values(std::string_view component) {
  std::vector<std::string> values;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= component.size(); ++at) {
    if (at < component.size() && component[at] == '\\') {
      ++at;
    } else if (at == component.size() || component[at] == ',') {
      if (std::string value = unescape_text(component.substr(start, at - start)); !value.empty()) {
        values.push_back(std::move(value));
      }
      start = at + 1;
    }
  }
  return values;
}

}  // namespace

std::vector<std::string_view> type_values(const ContentLine& line) {
  // The words of vCard 2.1 that tell a value's encoding, not its type.
  constexpr std::array<std::string_view, 4> kEncodings{"QUOTED-PRINTABLE", "BASE64", "8BIT", "7BIT"};
  std::vector<std::string_view> values;
  for (const std::string_view parameter : line.parameters()) {
    const std::size_t equals = parameter.find('=');
    if (equals != std::string_view::npos) {
      if (equals_ignoring_case(trim(parameter.substr(0, equals)), "TYPE")) {
        append_parameter_values(parameter.substr(equals + 1), values);
      }
      continue;
    }
    const std::string_view word = trim(parameter);
    const bool is_encoding =
        std::ranges::any_of(kEncodings, [&](auto each) { return equals_ignoring_case(word, each); });
    if (!word.empty() && !is_encoding) values.push_back(word);
  }
  return values;
}

std::optional<DavContactValue> typed_value(const ContentLine& line, std::string_view name) {
  if (!line.is(name)) return std::nullopt;
  const std::string value = readable_value(line, name);
  if (value.empty()) return std::nullopt;

  // vCard 3 marks the preferred value with a type (RFC 2426), vCard 4 with a parameter of its own (RFC 6350), and
  // vCard 2.1 with a bare word.
  const auto types = type_values(line);
  // Every type shows: a number may be at home and a fax, and one that is a fax is no phone to call.
  std::vector<std::string> label;
  bool unlabelled = true;
  for (const std::string_view type : types) {
    if (is_preference(type)) continue;
    unlabelled = false;
    if (!type.empty()) label.emplace_back(type);
  }
  const bool has_preference = std::ranges::any_of(line.parameters(), [](std::string_view parameter) {
    return is_preference(trim(parameter)) || starts_with_ignoring_case(trim(parameter), "PREF=");
  });
  return DavContactValue{
      .id = name_digest_text(fmt::format("{}\n{}", name, value)),
      .value = value,
      .label = unlabelled ? "other" : join(label, ","),
      .primary = has_preference || std::ranges::any_of(types, is_preference),
  };
}

std::vector<DavContactValue> typed_values(const Properties& card, std::string_view name) {
  std::vector<DavContactValue> values;
  for (const ContentLine& line : card) {
    if (auto value = typed_value(line, name)) values.push_back(*std::move(value));
  }
  return values;
}

std::vector<std::string_view> name_components(const Properties& card) {
  const ContentLine* line = find_property(card, "N");
  std::vector<std::string_view> components = split_structured_value(line != nullptr ? line->value() : "");
  components.resize(std::max(components.size(), kNameComponents));
  return components;
}

std::string component_text(std::string_view component) { return join(component_values(component), ", "); }

std::optional<std::string> structured_text(const Properties& card, std::string_view name) {
  const ContentLine* line = find_property(card, name);
  if (line == nullptr) return std::nullopt;
  std::vector<std::string> pieces;
  for (const std::string_view component : split_structured_value(line->value())) {
    if (std::string text = component_text(component); !text.empty()) pieces.push_back(std::move(text));
  }
  return join(pieces, ", ");
}

// vCard 3.0 has no groups: the names in X-ADDRESSBOOKSERVER are the extension that servers use with it.

bool is_group(const Properties& card) {
  return std::ranges::any_of(card, [](const ContentLine& line) {
    return (line.is("KIND") || line.is("X-ADDRESSBOOKSERVER-KIND")) && equals_ignoring_case(line.value(), "group");
  });
}

std::vector<std::string> group_members(const Properties& card) {
  std::vector<std::string> members;
  for (const ContentLine& line : card) {
    if (!line.is("MEMBER") && !line.is("X-ADDRESSBOOKSERVER-MEMBER")) continue;
    if (std::string member = trimmed_text(line); !member.empty()) members.push_back(std::move(member));
  }
  return members;
}

}  // namespace velmor::dav
