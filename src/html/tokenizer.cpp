/*
 * Cuts the input into tokens on demand, always from the front of rest_, which shrinks as pieces
 * are taken. Each call to next tries text first and markup second. Names, values and text are
 * views into the stored input where nothing has to change; changed text is put into the tree, so
 * that it lasts beyond the local strings. For elements that hold only text, read_text_content
 * takes the content in one piece and consumes the end tag too.
 */
#include "html/tokenizer.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace velmor::html {
namespace {

using namespace std::string_view_literals;

constexpr auto kNotFound = std::string_view::npos;
constexpr std::size_t kMaxAttributes = 64;

constexpr bool ends_tag_name(char c) { return is_space(c) || c == '/' || c == '>'; }

std::string normalize_line_breaks(std::string_view text) {
  std::string normalized;
  normalized.reserve(text.size());
  for (auto position = text.find('\r'); position != kNotFound; position = text.find('\r')) {
    normalized += text.substr(0, position);
    text.remove_prefix(position + 1);
    // A carriage return before a line feed is just dropped, while a lone one becomes a line feed.
    // Either way one line feed results.
    if (!text.starts_with('\n')) normalized += '\n';
  }
  return normalized += text;
}

}  // namespace

Tokenizer::Tokenizer(std::string_view html, Tree& tree) : tree_(tree), rest_(tree.keep(normalize_line_breaks(html))) {}

std::optional<Token> Tokenizer::next(Cdata cdata) {
  while (!rest_.empty()) {
    // Empty text is not a token; it only means that markup comes next.
    if (const auto text = take_text(); !text.empty()) return Token{.kind = TokenKind::Text, .text = text};
    if (rest_.empty()) break;
    // No token comes from a doctype or a cut-off tag. Both have consumed input, so the loop moves
    // on.
    if (const auto token = read_markup(cdata)) return token;
  }
  return std::nullopt;
}

/// An end tag without a name is no token, so the text on either side of it is one run: a table puts all of it in
/// the same place.
std::string_view Tokenizer::take_text() {
  constexpr std::string_view kNamelessEndTag = "</>";
  // When no markup is left, find_markup returns kNotFound and take hands over all the rest.
  const auto text = decode(take(find_markup()), ReferenceContext::Text);
  if (!rest_.starts_with(kNamelessEndTag)) return text;
  std::string run{text};
  while (skip(kNamelessEndTag)) run += decode(take(find_markup()), ReferenceContext::Text);
  return tree_.keep(run);
}

std::string_view Tokenizer::read_text_content(Tag element) {
  if (element == "plaintext"_tag) return replace_nulls(take(rest_.size()));
  // References are decoded only after the end tag has been found, so an escaped "<" inside a title
  // cannot end it. Without an end tag, the content runs to the end of the input.
  const auto text = replace_nulls(take(element == "script"_tag ? find_script_end() : find_end_tag(tag_name(element))));
  if (skip("</")) read_tag(TokenKind::EndTag);
  return kEscapableTextElements.contains(element) ? decode(text, ReferenceContext::Text) : text;
}

std::string_view Tokenizer::replace_nulls(std::string_view text) {
  // The suffix gives the search string a length of one; as a plain literal it would count as
  // empty.
  return text.contains('\0') ? tree_.keep(replace_all(text, "\0"sv, "\uFFFD")) : text;
}

std::string_view Tokenizer::take(std::size_t size) {
  // substr limits the size to what is there, which is why callers may pass kNotFound to mean
  // everything.
  const auto taken = rest_.substr(0, size);
  rest_.remove_prefix(taken.size());
  return taken;
}

bool Tokenizer::skip(std::string_view prefix) {
  if (!rest_.starts_with(prefix)) return false;
  rest_.remove_prefix(prefix.size());
  return true;
}

template <typename Test>
std::string_view Tokenizer::take_until(Test test, std::size_t from) {
  // The first `from` characters are taken without being tested.
  auto size = from;
  while (size < rest_.size() && !test(rest_[size])) ++size;
  return take(size);
}

void Tokenizer::skip_spaces() {
  take_until([](char c) { return !is_space(c); });
}

std::string_view Tokenizer::take_through(std::string_view terminator) {
  // If the terminator is missing, this takes all that is left and the next line has nothing to
  // remove.
  const auto taken = take(rest_.find(terminator));
  take(terminator.size());
  return taken;
}

/// The first "<" that opens something; any other is text.
std::size_t Tokenizer::find_markup() const {
  // The bound leaves out a "<" that is the last character. On empty input the subtraction wraps
  // round to kNotFound, which is also what find returned, so the loop does not start.
  for (auto position = rest_.find('<'); position < rest_.size() - 1; position = rest_.find('<', position + 1)) {
    const char c = rest_[position + 1];
    // For "</" a further character is required, so read_markup can look at the front of rest_
    // after skipping either opening.
    if (is_ascii_alpha(c) || c == '!' || c == '?' || (c == '/' && position + 2 < rest_.size())) return position;
  }
  return kNotFound;
}

std::optional<Token> Tokenizer::read_markup(Cdata cdata) {
  const auto comment = [&](auto text) { return Token{.kind = TokenKind::Comment, .text = replace_nulls(text)}; };
  skip("<");
  if (is_ascii_alpha(rest_.front())) return read_tag(TokenKind::StartTag);
  // An end tag that does not begin with a letter becomes a comment: "</3>" gives one that holds
  // "3".
  if (skip("/")) return is_ascii_alpha(rest_.front()) ? read_tag(TokenKind::EndTag) : comment(take_through(">"));
  if (skip("!--")) return comment(read_comment());
  // Where CDATA is not allowed, the section falls through to the end of the function and becomes a
  // comment.
  if (cdata == Cdata::Text && skip("![CDATA[")) return Token{.kind = TokenKind::Text, .text = take_through("]]>")};

  const bool is_doctype = starts_with_ignoring_case(rest_, "!doctype");
  skip("!");
  const auto text = take_through(">");
  if (is_doctype) return std::nullopt;
  return comment(text);
}

/// A tag that the input's end cuts short is lost.
std::optional<Token> Tokenizer::read_tag(TokenKind kind) {
  const auto name = normalize_name(take_until(ends_tag_name));
  attributes_.clear();
  std::size_t count = 0;
  for (skip_spaces(); !rest_.empty(); skip_spaces()) {
    if (const bool self_closing = skip("/>"); self_closing || skip(">")) {
      return Token{kind, find_tag(name), name, attributes_, self_closing};
    }
    if (skip("/")) continue;
    const auto attribute = read_attribute();
    // Surplus attributes are still read, so that the end of the tag is found in the right place.
    // Duplicates count towards the limit too.
    if (++count > kMaxAttributes) continue;
    const auto attribute_name = normalize_name(attribute.name);
    // The first of several attributes with the same name wins.
    if (find_attribute(attributes_, attribute_name)) continue;
    attributes_.push_back({attribute_name, decode(replace_nulls(attribute.value), ReferenceContext::Attribute)});
  }
  return std::nullopt;
}

Attribute Tokenizer::read_attribute() {
  // The first character is taken whatever it is, so "=x" is a name. This also guarantees that each
  // round of the loop in read_tag consumes input.
  const auto name = take_until([](char c) { return ends_tag_name(c) || c == '='; }, 1);
  skip_spaces();
  return {name, skip("=") ? read_attribute_value() : ""};
}

std::string_view Tokenizer::read_attribute_value() {
  skip_spaces();
  if (skip("\"")) return take_through("\"");
  if (skip("'")) return take_through("'");
  // A slash belongs to an unquoted value: in "a=x/>" the value is "x/" and the tag is not
  // self-closing.
  return take_until([](char c) { return is_space(c) || c == '>'; });
}

std::string_view Tokenizer::read_comment() {
  // A comment may close right after it opens, as in "<!-->" and "<!--->".
  if (skip(">") || skip("->")) return "";
  for (auto end = rest_.find('>'); end != kNotFound; end = rest_.find('>', end + 1)) {
    for (const auto closing : {"--"sv, "--!"sv}) {
      // For "x-->" the ">" is at 3; taking off the two dashes leaves a length of 1, the "x".
      if (rest_.substr(0, end).ends_with(closing)) return take(end + 1).substr(0, end - closing.size());
    }
  }
  const auto text = take(rest_.size());
  // At the end of the input a half-written closing is cut off. Longer forms come first, or "x--"
  // would lose only one dash.
  for (const auto cut_closing : {"--!"sv, "--"sv, "-"sv}) {
    if (text.ends_with(cut_closing)) return text.substr(0, text.size() - cut_closing.size());
  }
  return text;
}

bool Tokenizer::has_tag_at(std::size_t position, std::string_view opening, std::string_view name) const {
  const auto end = position + opening.size() + name.size();
  // A delimiter must follow the name, so "</titles>" does not end a title, and neither does a name
  // that the input cuts off.
  return end < rest_.size() && ends_tag_name(rest_[end]) && rest_.substr(position).starts_with(opening) &&
         starts_with_ignoring_case(rest_.substr(position + opening.size()), name);
}

std::size_t Tokenizer::find_end_tag(std::string_view name) const {
  auto position = rest_.find('<');
  while (position != kNotFound && !has_tag_at(position, "</", name)) position = rest_.find('<', position + 1);
  return position;
}

/// Between "<!--" and "-->", a script may hold a whole other script element.
std::size_t Tokenizer::find_script_end() const {
  enum class State { Plain, Escaped, InInnerScript };
  auto state = State::Plain;
  for (std::size_t position = 0; position < rest_.size(); ++position) {
    const auto ahead = rest_.substr(position);
    // The scan moves one byte at a time, so in "<!-->" the dashes that opened the comment also
    // close it.
    if (ahead.starts_with("-->")) state = State::Plain;
    if (ahead.front() != '<') continue;
    if (has_tag_at(position, "</", "script")) {
      if (state != State::InInnerScript) return position;
      // This end tag belongs to the inner script. In "<!--<script></script>--></script>" the
      // states run Escaped, InInnerScript, Escaped, Plain, and the second end tag is the one
      // returned.
      state = State::Escaped;
    } else if (state == State::Plain && ahead.starts_with("<!--")) {
      state = State::Escaped;
    } else if (state == State::Escaped && has_tag_at(position, "<", "script")) {
      state = State::InInnerScript;
    }
  }
  return kNotFound;
}

std::string_view Tokenizer::normalize_name(std::string_view name) {
  const bool is_normal = std::ranges::all_of(name, [](char c) { return c != '\0' && c == ascii_lower(c); });
  // Names already in lower case and without null characters are returned as they are, with no
  // copy.
  return is_normal ? name : replace_nulls(tree_.keep(ascii_lower(name)));
}

std::string_view Tokenizer::decode(std::string_view text, ReferenceContext context) {
  if (!text.contains('&')) return text;
  decoded_.clear();
  decode_references(text, context, decoded_);
  // The buffer is reused and cleared by the next call, so the result has to be stored in the tree.
  return tree_.keep(decoded_);
}

}  // namespace velmor::html
