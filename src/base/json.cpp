/*
 * Moves data between JSON values and C++ types, and words the errors met on the way. The read_json
 * overloads ask a value for the type they need and leave the target alone if it has another; the
 * write_json overloads feed a Writer piece by piece. The detail functions turn names into
 * positions and describe bad numbers and lengths.
 */
#include "base/json.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.hpp"

namespace velmor::json {
namespace {

// These descriptions are shown and journalled, and a misplaced value may be a password: no string is quoted.
std::string describe(Value value) {
  switch (value.kind()) {
    case Kind::Null: return "null";
    case Kind::Boolean: return fmt::format("boolean `{}`", write(value));
    case Kind::Integer: return fmt::format("integer `{}`", write(value));
    case Kind::Real: return fmt::format("floating point `{}`", write(value));
    case Kind::String: return "string";
    case Kind::Array: return "sequence";
    case Kind::Object: return "map";
  }
  std::unreachable();
}

// Writes the target only on success. Found may differ from T, as long as it can be assigned to it.
template <typename T, typename Found>
Status assign(T& target, const std::optional<Found>& found, Value value, std::string_view expected) {
  if (!found) return fail(invalid_type(value, expected));
  target = *found;
  return {};
}

// The result is the index in names, so the order of that list carries meaning: reordering it
// changes what callers receive.
Result<std::size_t, Error> position_of(std::string_view name, std::span<const std::string_view> names) {
  const auto found = std::ranges::find(names, name);
  if (found == names.end()) return fail(unknown_variant(name, names));
  return static_cast<std::size_t>(found - names.begin());
}

// Whole numbers are tried first, because a double would lose digits: 9007199254740993 would become
// 9007199254740992.
void write_number(Writer& out, Value number) {
  if (const auto natural = number.unsigned_integer()) return out.unsigned_integer(*natural);
  if (const auto negative = number.signed_integer()) return out.signed_integer(*negative);
  out.real(number.real().value_or(0));
}

}  // namespace

// For a value of the wrong kind. invalid_value is for the right kind with an unacceptable content.
Error invalid_type(Value found, std::string_view expected) {
  return {fmt::format("invalid type: {}, expected {}", describe(found), expected)};
}

Error invalid_value(Value found, std::string_view expected) {
  return {fmt::format("invalid value: {}, expected {}", describe(found), expected)};
}

Error missing_field(std::string_view name) { return {fmt::format("missing field `{}`", name)}; }
Error duplicate_field(std::string_view name) { return {fmt::format("duplicate field `{}`", name)}; }

// One or two choices read "expected `a` or `b`", three or more "expected one of `a`, `b`, `c`".
// The name found comes from the input and may be long, so it is cut at 200 characters.
Error unknown_variant(std::string_view found, std::span<const std::string_view> expected) {
  const bool is_short = expected.size() <= 2;
  const auto choices =
      fmt::format("{}`{}`", is_short ? "" : "one of ", fmt::join(expected, is_short ? "` or `" : "`, `"));
  return {fmt::format("unknown variant `{}`, expected {}", first_characters(found, 200), choices)};
}

Result<std::size_t, Error> detail::read_variant(Value value, std::span<const std::string_view> names) {
  const auto name = value.string();
  if (!name) return fail(invalid_type(value, "a variant name"));
  return position_of(*name, names);
}

// Takes {"name":null} as well as "name". Any other object falls through to read_variant, which
// reports it as an invalid type.
Result<std::size_t, Error> detail::read_variant_or_key(Value value, std::span<const std::string_view> names) {
  if (value.kind() == Kind::Object && value.size() == 1) {
    if (const Member only = *value.members().begin(); only.value.is_null()) return position_of(only.key, names);
  }
  return read_variant(value, names);
}

// The expected type is spelled from its sign and width: for an unsigned 16-bit target, 70000 gives
// "invalid value: integer `70000`, expected u16", and a string gives "invalid type: string,
// expected u16".
Error detail::integer_error(Value found, bool is_signed, int bits) {
  const auto expected = fmt::format("{}{}", is_signed ? 'i' : 'u', bits);
  return found.kind() == Kind::Integer ? invalid_value(found, expected) : invalid_type(found, expected);
}

Error detail::length_error(std::size_t found) {
  return {fmt::format("invalid length {}, expected fewer elements in array", found)};
}

// NOLINTNEXTLINE(misc-no-recursion): a document nests 128 deep at most.
void write_json(Writer& out, Value value) {
  switch (value.kind()) {
    case Kind::Null: return out.null();
    case Kind::Boolean: return out.boolean(value.boolean().value_or(false));
    case Kind::Integer:
    case Kind::Real: return write_number(out, value);
    case Kind::String: return out.string(value.string().value_or(""));
    case Kind::Array:
      out.begin_array();
      for (const Value item : value.items()) write_json(out, item);
      return out.end_array();
    case Kind::Object:
      out.begin_object();
      // The members are written in the order in which the value lists them, each key just before
      // its value.
      for (const Member member : value.members()) {
        out.key(member.key);
        write_json(out, member.value);
      }
      return out.end_object();
  }
}

void write_json(Writer& out, const EngineError& error) {
  out.begin_object();
  out.member("code", error.code.text());
  out.member("message", error.message);
  out.end_object();
}

Status read_json(Value value, bool& target) { return assign(target, value.boolean(), value, "a boolean"); }
Status read_json(Value value, std::string& target) { return assign(target, value.string(), value, "a string"); }
// Copies no characters: the target points at text held elsewhere, which must outlive it. The
// std::string overload makes its own copy.
Status read_json(Value value, std::string_view& target) { return assign(target, value.string(), value, "a string"); }

// Accepts every kind, and leaves the reading to whoever holds the target.
Status read_json(Value value, Value& target) {
  target = value;
  return {};
}

// Also accepts every kind, but keeps it as JSON text. HostCommands::emit relies on this to pass a
// payload on without knowing its shape.
Status read_json(Value value, Text& target) {
  target.json = write(value);
  return {};
}

}  // namespace velmor::json
