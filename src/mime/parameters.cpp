#include "mime/parameters.hpp"

#include <algorithm>
#include <map>

#include "base/percent_encoding.hpp"
#include "base/text.hpp"
#include "mime/charset.hpp"

namespace velmor::mime {
namespace {

/// One piece of an RFC 2231 value: "name*", "name*0", "name*1*" and so on.
struct Section {
  std::string text;
  bool is_encoded = false;
};

/// Senders leave the backslashes of Windows paths unescaped, so one only escapes a quote or itself.
std::string take_quoted(std::string_view& rest) {
  std::string value;
  for (rest.remove_prefix(1); !rest.empty() && rest.front() != '"'; rest.remove_prefix(1)) {
    if (rest.starts_with(R"(\")") || rest.starts_with(R"(\\)")) rest.remove_prefix(1);
    value += rest.front();
  }
  if (!rest.empty()) rest.remove_prefix(1);
  return value;
}

/// A value without quotes runs to the next semicolon, spaces included, less a final comment.
std::string take_value(std::string_view& rest) {
  rest = trim_start(rest);
  if (rest.starts_with('"')) return take_quoted(rest);
  auto value = rest.substr(0, rest.find(';'));
  rest.remove_prefix(value.size());
  value = trim(value);
  return std::string{value.ends_with(')') ? trim(value.substr(0, value.rfind(" ("))) : value};
}

std::string join_sections(const std::map<unsigned, Section>& sections) {
  std::string bytes;
  std::string_view charset;
  for (const auto& [number, section] : sections) {
    std::string_view text = section.text;
    if (number == 0 && section.is_encoded && std::ranges::count(text, '\'') >= 2) {
      charset = text.substr(0, text.find('\''));
      text.remove_prefix(text.find('\'', charset.size() + 1) + 1);  // The charset, then a language.
    }
    bytes += section.is_encoded ? percent_decode(text) : std::string{text};
  }
  return decode_charset(bytes, charset);
}

}  // namespace

std::optional<std::string> find_parameter(std::string_view value, std::string_view name) {
  std::string plain;
  std::map<unsigned, Section> sections;
  for (auto equals = value.find('='); equals != std::string_view::npos; equals = value.find('=')) {
    auto key = trim(value.substr(0, equals));
    key.remove_prefix(key.find_last_of("; \t") + 1);
    value.remove_prefix(equals + 1);
    auto text = take_value(value);
    if (!equals_ignoring_case(key.substr(0, key.find('*')), name)) continue;

    if (key.contains('*')) {
      const auto number = parse_integer<unsigned>(split(key, "*")[1]).value_or(0);
      sections.try_emplace(number, Section{.text = std::move(text), .is_encoded = key.ends_with('*')});
    } else if (plain.empty()) {
      plain = std::move(text);
    }
  }
  if (auto joined = join_sections(sections); !joined.empty()) return joined;
  if (plain.empty()) return std::nullopt;
  return plain;
}

}  // namespace velmor::mime
