/*
 * Reads and writes the line format that vCard and iCalendar share. Unfolding joins physical lines
 * into logical ones separated by a line feed and notes where each began in the source; splitting
 * then cuts that text into ContentLine objects, which find their name, parameters and value by
 * offsets. Those objects and the pieces taken from them are views, so the text must outlive them.
 * A structured value is split before its parts are unescaped, because the backslash is what tells
 * a literal semicolon from a separator. On the way out, text is escaped first and folded last.
 */
#include "engine/dav/content/content_line.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace velmor::dav {
namespace {

constexpr std::size_t kMaxLineOctets = 75;
constexpr std::size_t kNowhere = std::string_view::npos;

/// A quotation mark that nothing closes is an ordinary character.
std::size_t find_outside_quotes(std::string_view text, char wanted, std::size_t from = 0) {
  for (std::size_t at = from; at < text.size(); ++at) {
    if (text[at] == wanted) return at;
    if (text[at] != '"') continue;
    // Jumps to the closing quote, so what is inside is never matched: in
    // `ATTENDEE;CN="a:b":mailto:x` the colon found is at 17, not at 14.
    if (const std::size_t closing = text.find('"', at + 1); closing != kNowhere) at = closing;
  }
  return kNowhere;
}

void append_folded(std::string& folded, std::string_view line) {
  std::size_t room = kMaxLineOctets;
  // A line that begins with a blank, as the fold of an empty line unfolds, would read as the end of the line before:
  // it is written as that fold again.
  if (line.starts_with(' ') || line.starts_with('\t')) {
    folded.append("\r\n ");
    room = kMaxLineOctets - 1;
  }
  while (line.size() > room) {
    // The piece may be shorter than the room, so that no character is cut in two.
    std::string_view piece = first_bytes(line, room);
    if (piece.empty()) piece = line.substr(0, room);  // Not UTF-8: there is no character to keep whole.
    folded.append(piece).append("\r\n ");
    line.remove_prefix(piece.size());
    // The blank that opens a continuation takes one of the 75 octets: 200 ASCII characters are
    // written as 75, 74 and 51.
    room = kMaxLineOctets - 1;
  }
  folded.append(line).append("\r\n");
}

}  // namespace

// Accepts CRLF, a lone CR and a lone LF as the end of a line. At least one character is taken from
// a text that is not empty, so callers that loop until it is empty come to an end.
std::string_view take_physical_line(std::string_view& text) {
  const std::string_view line(text.begin(), std::ranges::find_if(text, [](char c) { return c == '\r' || c == '\n'; }));
  text.remove_prefix(line.size());
  if (text.starts_with('\r')) text.remove_prefix(1);
  if (text.starts_with('\n')) text.remove_prefix(1);
  return line;
}

ContentLine::ContentLine(std::string_view text, std::size_t colon)
    : begin_(text.data()), text_size_(static_cast<std::uint32_t>(text.size())) {
  if (colon == kNowhere) return;
  has_value_ = true;
  const std::string_view head = text.substr(0, colon);
  std::string_view name = head.substr(0, head.find(';'));
  if (const std::size_t dot = name.rfind('.'); dot != kNowhere) name.remove_prefix(dot + 1);
  head_size_ = static_cast<std::uint32_t>(colon);
  name_start_ = static_cast<std::uint32_t>(name.data() - text.data());
  name_size_ = static_cast<std::uint32_t>(name.size());
}

// A decoded value takes precedence over the raw text after the colon. A line without a colon has
// an empty value.
std::string_view ContentLine::value() const {
  if (decoded_ != nullptr) return *decoded_;
  return has_value_ ? text().substr(head_size_ + 1) : std::string_view();
}

bool ContentLine::is(std::string_view property) const { return equals_ignoring_case(name(), property); }

std::vector<std::string_view> ContentLine::parameters() const {
  std::vector<std::string_view> found;
  const std::string_view whole = head();
  for (std::size_t separator = whole.find(';'); separator != kNowhere;) {
    const std::size_t start = separator + 1;
    separator = find_outside_quotes(whole, ';', start);
    // After the last separator the length is larger than what remains, and substr cuts it at the
    // end of the head.
    found.push_back(whole.substr(start, separator - start));
  }
  return found;
}

std::optional<std::string_view> ContentLine::parameter(std::string_view parameter_name) const {
  for (const std::string_view each : parameters()) {
    // The equals sign must follow at once, so that asking for "TZ" does not match "TZID=...". The
    // value is returned with any quotes it has.
    if (each.starts_with(parameter_name) && each.substr(parameter_name.size()).starts_with('=')) {
      return each.substr(parameter_name.size() + 1);
    }
  }
  return std::nullopt;
}

bool ContentLine::is_quoted_printable() const {
  return std::ranges::any_of(parameters(), [](std::string_view parameter) {
    parameter = trim(parameter);
    if (starts_with_ignoring_case(parameter, "ENCODING="))
      parameter.remove_prefix(std::string_view("ENCODING=").size());
    return equals_ignoring_case(parameter, "QUOTED-PRINTABLE");
  });
}

ContentLine parse_content_line(std::string_view line) { return {line, find_outside_quotes(line, ':')}; }

namespace {

/// A soft line break of quoted-printable ends the logical line that begins at `start`: its "=" is taken off, and the
/// line goes on with the next. Whether the line is in quoted-printable is read once.
bool take_soft_break(std::string& joined, std::size_t start, std::optional<bool>& quoted_printable) {
  if (!joined.ends_with('=') || joined.size() <= start) return false;
  // Looked up only when a line ends in "=", so other lines are not parsed here.
  if (!quoted_printable) {
    quoted_printable = parse_content_line(std::string_view(joined).substr(start)).is_quoted_printable();
  }
  if (*quoted_printable) joined.pop_back();
  return *quoted_printable;
}

}  // namespace

// The raw bytes of one logical line, with its folds and line breaks. `folded` must be the very
// text that was unfolded, since the starts are offsets into it. An index out of range throws.
std::string_view UnfoldedLines::source(std::string_view folded, std::size_t index) const {
  const std::size_t end = index + 1 < starts.size() ? starts[index + 1] : folded.size();
  return folded.substr(starts.at(index), end - starts.at(index));
}

UnfoldedLines unfold_with_sources(std::string_view text) {
  UnfoldedLines unfolded;
  std::string& joined = unfolded.text;
  joined.reserve(text.size());
  unfolded.starts.reserve(static_cast<std::size_t>(std::ranges::count(text, '\n')) + 1);
  const char* const first = text.data();
  std::size_t line_start = 0;
  std::optional<bool> quoted_printable;
  bool soft_break = false;
  while (!text.empty()) {
    const auto offset = static_cast<std::size_t>(text.data() - first);
    std::string_view line = take_physical_line(text);
    // A card's end is never part of a value, whatever a writer left before it.
    const bool continues =
        soft_break && !starts_with_ignoring_case(line, "END:") && !starts_with_ignoring_case(line, "BEGIN:");
    // The "=" was taken off in the belief that the value went on; as it does not, it is put back.
    if (soft_break && !continues) joined += '=';
    // After a soft break a leading blank belongs to the value and stays: "a=" followed by " b"
    // gives "a b", while an ordinary fold of "a" and " b" gives "ab".
    const bool folded = !continues && (line.starts_with(' ') || line.starts_with('\t'));
    if (folded) line.remove_prefix(1);
    // A fold before any line begins the first.
    if (unfolded.starts.empty() || (!continues && !folded)) {
      if (!unfolded.starts.empty()) joined += '\n';
      line_start = joined.size();
      quoted_printable.reset();
      // This offset counts in the source, whereas line_start counts in the joined text; the two
      // drift apart as folds are removed.
      unfolded.starts.push_back(unfolded.starts.empty() ? 0 : offset);
    }
    joined += line;
    soft_break = take_soft_break(joined, line_start, quoted_printable);
  }
  if (soft_break) joined += '=';
  return unfolded;
}

std::string unfold_content_lines(std::string_view text) { return std::move(unfold_with_sources(text).text); }

std::vector<ContentLine> split_content_lines(std::string_view unfolded) {
  std::vector<ContentLine> lines;
  // Exactly as many as there are: an object of millions of short lines is not held twice while the list grows.
  lines.reserve(static_cast<std::size_t>(std::ranges::count(unfolded, '\n')) + 1);
  while (!unfolded.empty()) {
    lines.push_back(parse_content_line(take_physical_line(unfolded)));
    // The index counts logical lines from zero, as UnfoldedLines::source does for text from the
    // same unfolding.
    lines.back().set_index(lines.size() - 1);
  }
  return lines;
}

std::string fold_content_lines(std::span<const std::string> lines) {
  std::string folded;
  for (const std::string& line : lines) append_folded(folded, line);
  return folded;
}

std::string decode_quoted_printable(std::string_view value) {
  // A soft line break at its very end, which nothing follows, stands for nothing.
  if (value.ends_with('=')) value.remove_suffix(1);
  std::string text;
  text.reserve(value.size());
  for (std::size_t at = 0; at < value.size(); ++at) {
    // Only "=" with two hex digits after it is decoded: "=C3=A9" becomes the two bytes of "é",
    // while "=G1" or a cut "=C" stays as written.
    const auto high = at + 2 < value.size() && value[at] == '=' ? hex_digit_value(value[at + 1]) : std::nullopt;
    const auto low = high ? hex_digit_value(value[at + 2]) : std::nullopt;
    if (low) {
      text += static_cast<char>(*high * 16 + *low);
      at += 2;
    } else {
      text += value[at];
    }
  }
  return text;
}

std::string unescape_text(std::string_view value) {
  std::string text;
  text.reserve(value.size());
  for (std::size_t at = 0; at < value.size(); ++at) {
    // Both characters of an escape are consumed together, so an escaped backslash followed by "n"
    // gives a backslash and an "n", not a line break. A backslash before any other character, or
    // at the end, is kept.
    const char escaped = value[at] == '\\' && at + 1 < value.size() ? value[at + 1] : '\0';
    if (escaped == 'n' || escaped == 'N') {
      text += '\n';
      ++at;
    } else if (escaped == ',' || escaped == ';' || escaped == '\\') {
      text += escaped;
      ++at;
    } else {
      text += value[at];
    }
  }
  return text;
}

std::string escape_ical_text(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      // CR is dropped and LF alone is escaped, so a CRLF in the text becomes a single "\n".
      case '\r': break;
      case '\n': escaped += "\\n"; break;
      case '\\':
      case ';':
      case ',': escaped += {'\\', c}; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::vector<std::string_view> split_structured_value(std::string_view value) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  for (std::size_t at = 0; at < value.size(); ++at) {
    if (value[at] == '\\') {
      // Steps over the escaped character: "Doe;Jane\;x;;" has four components, the second still
      // "Jane\;x" and the last two empty.
      ++at;
    } else if (value[at] == ';') {
      components.push_back(value.substr(start, at - start));
      start = at + 1;
    }
  }
  // Added even when empty, so there is always at least one component.
  components.push_back(value.substr(start));
  return components;
}

std::string text_line(std::string_view name, std::string_view text) {
  return std::string(name) + ':' + escape_ical_text(text);
}

}  // namespace velmor::dav
