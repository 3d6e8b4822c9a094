/*
 * Splits a server response into tokens, front to back, handing out views into the buffer instead
 * of copies. Malformed input sets a lasting mark and drops all unread bytes, so later reads find
 * nothing and loops come to an end. The value returned at a failure is empty or zero and does not
 * tell it from a real one; the mark does.
 */
#include "engine/imap/tokens.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace velmor::imap {
namespace {

constexpr int kMaxListDepth = 64;  // Real BODYSTRUCTUREs stay under 20.

bool ends_atom(char c) { return c == ' ' || c == '(' || c == ')'; }

/// Where the atom that goes on at `from` ends.
std::size_t end_of_atom(std::string_view text, std::size_t from) {
  return static_cast<std::size_t>(std::ranges::find_if(text.substr(from), ends_atom) - text.begin());
}

}  // namespace

bool Tokens::at_end() {
  skip_spaces();
  return bytes_.empty();
}

bool Tokens::accept(char expected) {
  if (at_end() || bytes_.front() != expected) return false;
  take(1);
  return true;
}

void Tokens::expect(char expected) {
  if (!accept(expected)) reject();
}

bool Tokens::in_list() {
  if (accept(')')) return false;
  // Input that ends before the closing parenthesis is malformed, not the end of the list.
  if (at_end()) reject();
  return !malformed_;
}

std::string_view Tokens::atom() {
  skip_spaces();
  const auto size = end_of_atom(unread(), 0);
  return size == 0 ? reject() : take(size);
}

std::string_view Tokens::item_name() {
  skip_spaces();
  const auto text = unread();
  // A section may hold spaces and parentheses, which would cut an atom short. BODY[HEADER.FIELDS
  // (DATE)]<0> is taken whole: the search resumes at the closing bracket and runs to the next atom
  // end.
  const auto section = text.substr(0, end_of_atom(text, 0)).find('[');
  if (section == std::string_view::npos) return atom();
  const auto close = text.find(']', section);
  return close == std::string_view::npos ? reject() : take(end_of_atom(text, close));
}

std::uint32_t Tokens::number() {
  const auto value = parse_integer<std::uint32_t>(atom());
  if (!value) reject();
  return value.value_or(0);
}

bool Tokens::accept_nil() {
  skip_spaces();
  const auto size = end_of_atom(unread(), 0);
  if (!equals_ignoring_case(unread().substr(0, size), "NIL")) return false;
  take(size);
  return true;
}

std::string_view Tokens::astring() {
  if (!at_string()) return atom();
  return accept('"') ? quoted() : literal();
}

std::optional<std::string_view> Tokens::nstring() {
  // Settled before astring consumes the token: a quoted "NIL" is text, a bare NIL is no value.
  const bool bare = !at_string();
  const auto text = astring();
  if (bare && equals_ignoring_case(text, "NIL")) return std::nullopt;
  return text;
}

void Tokens::skip_value() {
  int depth = 0;
  // For (a (b) c) the depth goes 1, 2, 1, 0 and the loop stops. A counter instead of recursion
  // keeps nested input off the call stack.
  do {
    if (accept('(')) {
      if (++depth > kMaxListDepth) reject();
    } else if (depth > 0 && accept(')')) {
      --depth;
    } else {
      astring();
    }
  } while (depth > 0 && !malformed_);
}

std::string_view Tokens::rest() {
  skip_spaces();
  return take(bytes_.size());
}

// The count must not exceed the unread bytes.
std::string_view Tokens::take(std::size_t count) {
  const auto taken = unread().substr(0, count);
  bytes_ = bytes_.subspan(count);
  return taken;
}

void Tokens::skip_spaces() {
  while (unread().starts_with(' ')) take(1);
}

bool Tokens::at_string() {
  skip_spaces();
  // The tilde marks a binary literal (RFC 3516).
  return unread().starts_with('"') || unread().starts_with('{') || unread().starts_with("~{");
}

std::string_view Tokens::quoted() {
  std::size_t size = 0;
  // Removes escapes in place: writing never overtakes reading. From a\"b" five bytes are consumed
  // and the first three, a"b, are returned.
  for (std::size_t read = 0; read < bytes_.size(); ++read) {
    if (bytes_[read] == '"') return take(read + 1).substr(0, size);
    if (bytes_[read] == '\\' && read + 1 < bytes_.size()) ++read;
    bytes_[size++] = bytes_[read];
  }
  return reject();
}

std::string_view Tokens::literal() {
  accept('~');
  expect('{');
  const auto close = unread().find('}');
  if (close == std::string_view::npos) return reject();
  const auto size = parse_integer<std::size_t>(take(close));
  expect('}');
  accept('\r');
  expect('\n');
  // The announced size is checked against what is left before any of it is taken. Spaces that open
  // the data are kept, since nothing skips them after the line feed.
  return size && *size <= bytes_.size() ? take(*size) : reject();
}

std::string_view Tokens::reject() {
  malformed_ = true;
  bytes_ = {};
  return {};
}

}  // namespace velmor::imap
