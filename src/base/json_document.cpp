/*
 * Parses JSON with simdjson and hands out the tree as small opaque cursors. A document owns the
 * parsed tape, and each value or iterator is a pair of words pointing into it, turned back into
 * simdjson's own type at each access. Asking a value for a kind it does not have gives nothing or
 * an empty range, so callers decide what to report.
 */
#include "base/json_document.hpp"

#include <bit>
#include <type_traits>
#include <utility>

#include <simdjson.h>

#include "base/json_raw_text.hpp"

namespace velmor::json {
namespace {

namespace dom = simdjson::dom;

constexpr std::size_t kMaxDepth = 128;

using Cursor = std::array<std::uintptr_t, 2>;

template <typename T>
T from_cursor(const Cursor& cursor) {
  // Compiles only while simdjson's type is trivially copyable and exactly as large as the two
  // words of a cursor.
  return std::bit_cast<T>(cursor);
}

template <typename T>
Cursor to_cursor(const T& parsed) {
  return std::bit_cast<Cursor>(parsed);
}

template <typename T>
std::optional<T> get(const Cursor& cursor) {
  T value{};
  // A zero cursor belongs to no document and would have simdjson follow a null pointer, so it is
  // tested first. Conversions are simdjson's: an integer also reads as a double, but -1 does not
  // read as unsigned.
  if (cursor == Cursor{} || from_cursor<dom::element>(cursor).get(value) != simdjson::SUCCESS) return std::nullopt;
  return value;
}

template <typename Item, typename Container>
Children<Item> children_of(const Cursor& cursor) {
  const auto container = get<Container>(cursor);
  // Both ends are then zero cursors and compare equal, so a loop over them ends at once.
  if (!container) return {};
  return {{to_cursor(container->begin())}, {to_cursor(container->end())}};
}

/// The parser and its index go once the text is read; only the document stays.
simdjson::error_code parse_into(dom::document& document, std::string_view text) {
  if (text.empty()) return simdjson::EMPTY;
  dom::parser parser;
  // The one added lets 128 levels through, as simdjson refuses a text whose depth reaches its
  // limit.
  const auto error = parser.allocate(std::max(text.size(), dom::MINIMAL_DOCUMENT_CAPACITY), kMaxDepth + 1);
  return error != simdjson::SUCCESS ? error : parser.parse_into_document(document, text.data(), text.size()).error();
}

}  // namespace

template <>
Value Children<Value>::Iterator::operator*() const {
  return Value(to_cursor(*from_cursor<dom::array::iterator>(cursor)));
}

template <>
Children<Value>::Iterator& Children<Value>::Iterator::operator++() {
  // The increment changes a temporary iterator, so its state is copied back into the cursor.
  cursor = to_cursor(++from_cursor<dom::array::iterator>(cursor));
  return *this;
}

template <>
Member Children<Member>::Iterator::operator*() const {
  const auto member = from_cursor<dom::object::iterator>(cursor);
  return {member.key(), Value(to_cursor(member.value()))};
}

template <>
Children<Member>::Iterator& Children<Member>::Iterator::operator++() {
  cursor = to_cursor(++from_cursor<dom::object::iterator>(cursor));
  return *this;
}

Kind Value::kind() const {
  if (cursor_ == Cursor{}) return Kind::Null;
  switch (from_cursor<dom::element>(cursor_).type()) {
    case dom::element_type::ARRAY: return Kind::Array;
    case dom::element_type::OBJECT: return Kind::Object;
    case dom::element_type::INT64:
    case dom::element_type::UINT64: return Kind::Integer;
    case dom::element_type::DOUBLE: return Kind::Real;
    case dom::element_type::STRING: return Kind::String;
    case dom::element_type::BOOL: return Kind::Boolean;
    default: return Kind::Null;
  }
}

std::optional<bool> Value::boolean() const { return get<bool>(cursor_); }
std::optional<std::int64_t> Value::signed_integer() const { return get<std::int64_t>(cursor_); }
std::optional<std::uint64_t> Value::unsigned_integer() const { return get<std::uint64_t>(cursor_); }
std::optional<double> Value::real() const { return get<double>(cursor_); }
std::optional<std::string_view> Value::string() const { return get<std::string_view>(cursor_); }

Children<Value> Value::items() const { return children_of<Value, dom::array>(cursor_); }
Children<Member> Value::members() const { return children_of<Member, dom::object>(cursor_); }

std::size_t Value::size() const {
  if (const auto array = get<dom::array>(cursor_)) return array->size();
  if (const auto object = get<dom::object>(cursor_)) return object->size();
  return 0;
}

std::optional<Value> Value::find(std::string_view key) const {
  // A member that is null is found and returned as a null value; an absent key, or a value that is
  // no object, gives none.
  for (const Member member : members()) {
    if (member.key == key) return member.value;
  }
  return std::nullopt;
}

// Stays at one heap address, which the cursors hold, so values remain valid when their `Document`
// is moved.
struct Document::Tape {
  dom::document parsed;
};

Result<Document, Error> Document::parse(std::string_view text) {
  auto tape = std::make_unique<Tape>();
  auto error = parse_into(tape->parsed, text);
  // On a number error the text gets a second try with huge integers as reals: 18446744073709551616
  // becomes 18446744073709551616.0. A malformed number fails again and is reported below.
  if (error == simdjson::NUMBER_ERROR) error = parse_into(tape->parsed, widen_huge_integers(text));
  if (error == simdjson::DEPTH_ERROR) return fail(Error{"recursion limit exceeded"});
  if (error != simdjson::SUCCESS) return fail(Error{simdjson::error_message(error)});
  return Document(std::move(tape));
}

Document::Document(std::unique_ptr<Tape> tape) : tape_(std::move(tape)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Value Document::root() const { return Value(to_cursor(tape_->parsed.root())); }

}  // namespace velmor::json
