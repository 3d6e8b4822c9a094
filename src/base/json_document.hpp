#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

/// Parsed JSON, read in place. Members keep their order, and a repeated key shows twice.
/// Most code wants "base/json.hpp", which reads and writes whole records.
namespace velmor::json {

/// Why a text or a value could not be read: a technical description, in English.
struct Error {
  std::string text;
};

enum class Kind { Null, Boolean, Integer, Real, String, Array, Object };

struct Member;
template <typename Item>
class Children;

/// A view of one value, valid while its `Document` lives. Cheap to copy.
class Value {
 public:
  /// A null that belongs to no document.
  Value() = default;

  [[nodiscard]] Kind kind() const;
  [[nodiscard]] bool is_null() const { return kind() == Kind::Null; }

  [[nodiscard]] std::optional<bool> boolean() const;
  [[nodiscard]] std::optional<std::int64_t> signed_integer() const;
  [[nodiscard]] std::optional<std::uint64_t> unsigned_integer() const;
  /// Any number, integers included.
  [[nodiscard]] std::optional<double> real() const;
  [[nodiscard]] std::optional<std::string_view> string() const;

  /// Empty unless this is an array.
  [[nodiscard]] Children<Value> items() const;
  /// Empty unless this is an object.
  [[nodiscard]] Children<Member> members() const;
  /// The number of items or members.
  [[nodiscard]] std::size_t size() const;
  /// The first member of that name.
  [[nodiscard]] std::optional<Value> find(std::string_view key) const;

 private:
  friend class Document;
  template <typename>
  friend class Children;

  // The parser's own cursors, kept opaque so that its very large header stays in one source file.
  using Cursor = std::array<std::uintptr_t, 2>;
  explicit Value(Cursor cursor) : cursor_(cursor) {}

  Cursor cursor_{};
};

struct Member {
  std::string_view key;
  Value value;
};

/// The items of an array or the members of an object, as a range.
template <typename Item>
class Children {
 public:
  class Iterator {
   public:
    using value_type = Item;
    using difference_type = std::ptrdiff_t;

    Item operator*() const;
    Iterator& operator++();
    void operator++(int) { ++*this; }
    bool operator==(const Iterator&) const = default;

    Value::Cursor cursor{};
  };

  [[nodiscard]] Iterator begin() const { return first; }
  [[nodiscard]] Iterator end() const { return last; }

  Iterator first;
  Iterator last;
};

template <>
Value Children<Value>::Iterator::operator*() const;
template <>
Children<Value>::Iterator& Children<Value>::Iterator::operator++();
template <>
Member Children<Member>::Iterator::operator*() const;
template <>
Children<Member>::Iterator& Children<Member>::Iterator::operator++();

/// Owns what was parsed. The text must be UTF-8 without a byte-order mark, and nest at most 128 deep.
class Document {
 public:
  static Result<Document, Error> parse(std::string_view text);

  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  ~Document();

  [[nodiscard]] Value root() const;

 private:
  struct Tape;
  explicit Document(std::unique_ptr<Tape> tape);

  std::unique_ptr<Tape> tape_;
};

}  // namespace velmor::json
