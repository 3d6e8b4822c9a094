#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/json_document.hpp"
#include "base/json_writer.hpp"
#include "base/result.hpp"

/// The one way to read and write records. A record lists its fields once, in the order in which they are written:
///
///     struct SmtpSettings {
///       std::string host;
///       bool authenticate = true;
///
///       static void fields(auto& self, auto&& field) {
///         field("host", self.host);
///         field("authenticate", self.authenticate, json::Presence::Defaulted);
///       }
///     };
///
/// Reading skips unknown keys and refuses a repeated one, a missing one and a value of the wrong kind. A
/// `std::optional` may be absent or null.
///
/// An enumeration names its values, in their order, in a function beside it:
///
///     constexpr auto json_names(SecurityMode) { return json::names("tls", "starttls"); }
///
/// Any other shape supplies `json::Status read_json(json::Value, T&)` and `void write_json(json::Writer&, const T&)`
/// beside its type.
namespace velmor::json {

using Status = Result<void, Error>;

enum class Presence {
  Required,
  /// May be absent, and then keeps its initial value.
  Defaulted,
  /// Like `Defaulted`, and left out on writing when it is none, empty, false or zero.
  OmittedWhenEmpty,
  /// Like `Defaulted`, and never written.
  NeverWritten,
};

/// A value that is JSON text already.
struct Text {
  std::string json;

  bool operator==(const Text&) const = default;
};

template <typename... Names>
constexpr auto names(Names... each) {
  return std::array<std::string_view, sizeof...(Names)>{each...};
}

Error invalid_type(Value found, std::string_view expected);
Error invalid_value(Value found, std::string_view expected);
Error missing_field(std::string_view name);
Error duplicate_field(std::string_view name);
Error unknown_variant(std::string_view found, std::span<const std::string_view> expected);

namespace detail {

struct AnyVisitor {
  void operator()(std::string_view, auto&&, Presence = Presence::Required) const {}
};

template <typename T>
constexpr bool kIsOptional = false;
template <typename T>
constexpr bool kIsOptional<std::optional<T>> = true;

/// The position among `names` of the name that `value` stands for.
Result<std::size_t, Error> read_variant(Value value, std::span<const std::string_view> names);
Result<std::size_t, Error> read_variant_or_key(Value value, std::span<const std::string_view> names);
Error integer_error(Value found, bool is_signed, int bits);
Error length_error(std::size_t found);

}  // namespace detail

template <typename T>
concept Record = requires(const T& record) { T::fields(record, detail::AnyVisitor{}); };
template <typename T>
concept NamedEnum = std::is_enum_v<T> && requires(T value) { json_names(value); };
template <typename T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

/// The name under which a value of an enumeration travels.
template <NamedEnum T>
constexpr std::string_view name_of(T value) {
  return json_names(value)[static_cast<std::size_t>(value)];
}

// Writing.

inline void write_json(Writer& out, std::nullptr_t) { out.null(); }
inline void write_json(Writer& out, std::string_view text) { out.string(text); }
inline void write_json(Writer& out, const char* text) { out.string(text); }
inline void write_json(Writer& out, const Text& text) { out.raw(text.json); }
void write_json(Writer& out, Value value);
void write_json(Writer& out, const EngineError& error);

template <std::integral T>
void write_json(Writer& out, T value) {
  if constexpr (std::same_as<T, bool>) {
    out.boolean(value);
  } else if constexpr (std::is_signed_v<T>) {
    out.signed_integer(value);
  } else {
    out.unsigned_integer(value);
  }
}

template <NamedEnum T>
void write_json(Writer& out, T value) {
  out.string(name_of(value));
}

template <typename T>
void write_json(Writer& out, const std::optional<T>& value) {
  value ? write_json(out, *value) : out.null();
}

template <typename T>
void write_json(Writer& out, std::span<T> items) {
  out.begin_array();
  for (const auto& item : items) write_json(out, item);
  out.end_array();
}

template <typename T>
void write_json(Writer& out, const std::vector<T>& items) {
  write_json(out, std::span(items));
}

template <typename T, typename Less>
void write_json(Writer& out, const std::map<std::string, T, Less>& members) {
  out.begin_object();
  for (const auto& [key, value] : members) out.member(key, value);
  out.end_object();
}

template <Record T>
void write_json(Writer& out, const T& record) {
  out.begin_object();
  T::fields(record, [&]<typename Field>(std::string_view name, const Field& field, Presence presence = {}) {
    if (presence == Presence::NeverWritten) return;
    if constexpr (requires { field.empty(); }) {
      if (presence == Presence::OmittedWhenEmpty && field.empty()) return;
    } else if constexpr (std::is_constructible_v<bool, Field>) {
      if (presence == Presence::OmittedWhenEmpty && !static_cast<bool>(field)) return;
    }
    out.member(name, field);
  });
  out.end_object();
}

template <typename T>
[[nodiscard]] std::string write(const T& value, Layout layout = Layout::Compact) {
  Writer out(layout);
  write_json(out, value);
  return std::move(out).take();
}

// Reading.

Status read_json(Value value, bool& target);
Status read_json(Value value, std::string& target);
/// These two are views into the document.
Status read_json(Value value, std::string_view& target);
Status read_json(Value value, Value& target);
Status read_json(Value value, Text& target);

template <Integer T>
Status read_json(Value value, T& target) {
  const auto number = [&] {
    if constexpr (std::is_signed_v<T>) {
      return value.signed_integer();
    } else {
      return value.unsigned_integer();
    }
  }();
  if (!number || !std::in_range<T>(*number)) {
    return fail(detail::integer_error(value, std::is_signed_v<T>, sizeof(T) * 8));
  }
  target = static_cast<T>(*number);
  return {};
}

template <NamedEnum T>
Status read_json(Value value, T& target) {
  VELMOR_TRY(const auto index, detail::read_variant(value, json_names(T{})));
  target = static_cast<T>(index);
  return {};
}

/// The `read_json` of an enumeration that may also be given as an object of one member: {"seen": null}.
template <NamedEnum T>
Status read_name_or_key(Value value, T& target) {
  VELMOR_TRY(const auto index, detail::read_variant_or_key(value, json_names(T{})));
  target = static_cast<T>(index);
  return {};
}

template <typename T>
Status read_json(Value value, std::optional<T>& target) {
  target.reset();
  if (value.is_null()) return {};
  return read_json(value, target.emplace());
}

template <typename T>
Status read_json(Value value, std::vector<T>& target) {
  if (value.kind() != Kind::Array) return fail(invalid_type(value, "a sequence"));
  target.clear();
  target.reserve(value.size());
  for (const Value item : value.items()) VELMOR_CHECK(read_json(item, target.emplace_back()));
  return {};
}

/// Of a repeated key, the last value stays.
template <typename T, typename Less>
Status read_json(Value value, std::map<std::string, T, Less>& target) {
  if (value.kind() != Kind::Object) return fail(invalid_type(value, "a map"));
  target.clear();
  for (const auto [key, member] : value.members()) VELMOR_CHECK(read_json(member, target[std::string(key)] = T{}));
  return {};
}

namespace detail {

/// Fills a record field by field, and remembers which were given. A record has at most 64 fields.
template <Record T>
class RecordReader {
 public:
  explicit RecordReader(T& record) : record_(record) {}

  /// Reads `value` into the field that `selects(name, index)` picks. False when it picks none.
  Result<bool, Error> read(Value value, auto selects) {
    Result<bool, Error> outcome = false;
    bool searching = true;
    std::size_t index = 0;
    T::fields(record_, [&](std::string_view name, auto& field, Presence = {}) {
      if (searching && selects(name, index)) {
        searching = false;
        outcome = read_field(value, name, index, field);
      }
      ++index;
    });
    return outcome;
  }

  /// Reads the members from `member` on for as long as each is one of the fields after the last read, in their
  /// order; leaves `member` at the first that is not.
  Status read_in_order(Children<Member>::Iterator& member, Children<Member>::Iterator end) {
    Status status;
    std::optional<Member> current;
    if (member != end) current = *member;
    std::size_t index = 0;
    T::fields(record_, [&](std::string_view name, auto& field, Presence = {}) {
      if (current && current->key == name) {
        if (auto read = read_field(current->value, name, index, field); !read) {
          status = fail(std::move(read).error());
          current.reset();
        } else {
          current = ++member == end ? std::nullopt : std::optional<Member>(*member);
        }
      }
      ++index;
    });
    return status;
  }

  Status check_required() const {
    Status status;
    std::size_t index = 0;
    T::fields(record_, [&]<typename Field>(std::string_view name, Field&, Presence presence = {}) {
      const bool required = presence == Presence::Required && !kIsOptional<Field>;
      if (required && !given(index) && status) status = fail(missing_field(name));
      ++index;
    });
    return status;
  }

 private:
  [[nodiscard]] bool given(std::size_t index) const { return ((given_ >> index) & 1U) != 0; }

  Result<bool, Error> read_field(Value value, std::string_view name, std::size_t index, auto& field) {
    if (given(index)) return fail(duplicate_field(name));
    given_ |= std::uint64_t{1} << index;
    VELMOR_CHECK(read_json(value, field));
    return true;
  }

  T& record_;
  std::uint64_t given_ = 0;
};

}  // namespace detail

template <Record T>
Status read_json(Value value, T& target) {
  if (value.kind() != Kind::Object) return fail(invalid_type(value, "an object"));
  detail::RecordReader<T> reader(target);
  // Members mostly come in the order of the fields, as they are written: one walk over the fields reads those.
  const Children<Member> members = value.members();
  auto member = members.begin();
  VELMOR_CHECK(reader.read_in_order(member, members.end()));
  for (; member != members.end(); ++member) {
    const auto [key, item] = *member;
    VELMOR_CHECK(reader.read(item, [&](std::string_view name, std::size_t) { return name == key; }));
  }
  return reader.check_required();
}

/// The `read_json` of a record that may also be given as the array of its fields, in their order.
template <Record T>
Status read_object_or_array(Value value, T& target) {
  if (value.kind() != Kind::Array) return json::read_json(value, target);
  detail::RecordReader<T> reader(target);
  std::size_t position = 0;
  for (const Value item : value.items()) {
    VELMOR_TRY(const bool known, reader.read(item, [&](auto, std::size_t index) { return index == position; }));
    if (!known) return fail(detail::length_error(value.size()));
    ++position;
  }
  return reader.check_required();
}

template <typename T>
[[nodiscard]] Result<T, Error> read(Value value) {
  T target{};
  VELMOR_CHECK(read_json(value, target));
  return target;
}

/// Parses a whole text as one `T`, which must own what it holds.
template <typename T>
[[nodiscard]] Result<T, Error> parse(std::string_view text) {
  VELMOR_TRY(const auto document, Document::parse(text));
  return read<T>(document.root());
}

}  // namespace velmor::json
