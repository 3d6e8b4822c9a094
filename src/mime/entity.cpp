#include "mime/entity.hpp"

#include <algorithm>
#include <array>
#include <ranges>

#include "base/text.hpp"
#include "mime/parameters.hpp"

namespace velmor::mime {
namespace {

constexpr auto kNotFound = std::string_view::npos;
constexpr std::size_t kMaxFields = 10'000;
constexpr std::size_t kMaxValueBytes = 256 * 1024;
constexpr std::size_t kUsualFields = 48;
/// The kinds of content that IANA registers.
constexpr std::array<std::string_view, 11> kTopLevelTypes{
    "application", "audio", "example", "font", "haptics", "image", "message", "model", "multipart", "text", "video"};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

/// Where the line that holds `position` ends, its line break included.
std::size_t line_end(std::string_view text, std::size_t position) {
  const auto line_feed = text.find('\n', position);
  return line_feed == kNotFound ? text.size() : line_feed + 1;
}

bool starts_with_line_break(std::string_view text) { return text.starts_with('\n') || text.starts_with("\r\n"); }

std::string_view without_final_line_break(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(text.ends_with("\r\n") ? 2 : 1);
  return text;
}

/// The first line of `text` with the folded lines that continue it.
std::string_view folded_line(std::string_view text) {
  auto end = line_end(text, 0);
  while (end < text.size() && is_blank(text[end])) end = line_end(text, end);
  return text.substr(0, end);
}

/// The name of the field on `line`; empty when the line is no field.
std::string_view field_name(std::string_view line) {
  std::size_t size = 0;
  while (size < line.size() && line[size] > ' ' && line[size] < '\x7F' && line[size] != ':') ++size;
  auto colon = size;
  while (colon < line.size() && is_blank(line[colon])) ++colon;
  return line.substr(0, colon < line.size() && line[colon] == ':' ? size : 0);
}

/// Takes the first RFC 2045 token of `text`, in lower case, with the blanks and stray quotes around it.
std::string take_token(std::string_view& text) {
  const auto skip_padding = [&] { text.remove_prefix(std::min(text.find_first_not_of(" \t\""), text.size())); };
  const auto in_token = [](char c) {
    return c > ' ' && c < '\x7F' && !std::string_view{"()<>@,;:\\\"/[]?="}.contains(c);
  };
  skip_padding();
  const std::string_view token{text.begin(), std::ranges::find_if_not(text, in_token)};
  text.remove_prefix(token.size());
  skip_padding();
  return ascii_lower(token);
}

enum class Delimiter { None, NextPart, Closing };

Delimiter read_delimiter(std::string_view line, std::string_view boundary) {
  if (!line.starts_with("--") || !line.substr(2).starts_with(boundary)) return Delimiter::None;
  line.remove_prefix(2 + boundary.size());
  const bool closing = line.starts_with("--");
  // Anything else after it makes it another boundary, of which this one is a prefix.
  if (line.find_first_not_of(" \t\r\n", closing ? 2 : 0) != kNotFound) return Delimiter::None;
  return closing ? Delimiter::Closing : Delimiter::NextPart;
}

}  // namespace

Entity::Entity(std::string_view bytes) {
  fields_.reserve(kUsualFields);
  auto rest = bytes;
  std::optional<std::string_view> from_stray_line;
  while (!rest.empty() && !starts_with_line_break(rest)) {
    const auto line = folded_line(rest);
    const auto name = field_name(line);
    if (name.empty() && !from_stray_line) from_stray_line = rest;
    if (!name.empty() && fields_.size() < kMaxFields) fields_.push_back({name, line.substr(line.find(':') + 1)});
    rest.remove_prefix(line.size());
  }
  // Some senders forget the blank line that ends a header, or the whole header.
  const bool header_is_whole = !rest.empty() && has_fields();
  body_ = from_stray_line && !header_is_whole ? *from_stray_line : rest.substr(line_end(rest, 0));
}

std::optional<std::string> Entity::field(std::string_view name) const {
  for (const auto& field : fields_ | std::views::reverse) {
    if (!equals_ignoring_case(field.name, name)) continue;
    std::string value{trim(field.value).substr(0, kMaxValueBytes)};
    if (value.contains('\n')) std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
    return value;
  }
  return std::nullopt;
}

std::string Entity::keyword(std::string_view name) const {
  const auto value = field(name).value_or("");
  std::string_view rest = value;
  return take_token(rest);
}

std::optional<std::string> Entity::parameter(std::string_view name, std::string_view parameter) const {
  return find_parameter(field(name).value_or(""), parameter);
}

std::optional<MediaType> Entity::media_type() const {
  const auto value = field("Content-Type").value_or("");
  std::string_view rest = value;
  MediaType media_type{.type = take_token(rest), .subtype = {}};
  if (media_type.type.empty()) return std::nullopt;
  if (rest.starts_with('/')) {
    rest.remove_prefix(1);
    media_type.subtype = take_token(rest);
  } else if (std::ranges::count(kTopLevelTypes, media_type.type) == 0) {
    // A word that names no kind of content, such as "application-x-gzip", makes the field unreadable, and RFC 2045
    // takes a part whose field cannot be read for plain text. A known kind keeps its meaning without a subtype.
    return MediaType{"text", "plain"};
  }
  return media_type;
}

std::vector<std::string_view> split_multipart(std::string_view body, std::string_view boundary, std::size_t max_parts) {
  std::vector<std::string_view> parts;
  std::optional<std::size_t> part_start;
  for (std::size_t start = 0, end = 0; start < body.size(); start = end) {
    end = line_end(body, start);
    const auto delimiter = read_delimiter(body.substr(start, end - start), boundary);
    if (delimiter == Delimiter::None) continue;
    if (part_start) {
      if (delimiter == Delimiter::NextPart && parts.size() + 1 >= max_parts) break;
      parts.push_back(without_final_line_break(body.substr(*part_start, start - *part_start)));
    }
    if (delimiter == Delimiter::Closing) return parts;
    part_start = end;
  }
  if (part_start && *part_start < body.size()) parts.push_back(body.substr(*part_start));
  return parts;
}

bool holds_no_part(std::string_view body, std::string_view boundary) {
  for (std::size_t start = 0, end = 0; start < body.size(); start = end) {
    end = line_end(body, start);
    const auto line = body.substr(start, end - start);
    if (line.find_first_not_of(" \t\r\n") == kNotFound) continue;
    if (boundary.empty() || read_delimiter(line, boundary) == Delimiter::None) return false;
  }
  return true;
}

}  // namespace velmor::mime
