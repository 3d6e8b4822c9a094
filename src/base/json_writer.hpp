#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace velmor::json {

enum class Layout {
  Compact,
  /// Two spaces a level, one member a line, no final line break.
  Indented,
};

/// Writes JSON as it goes, placing the commas. Its output is always UTF-8: an invalid sequence becomes U+FFFD.
class Writer {
 public:
  explicit Writer(Layout layout = Layout::Compact) : layout_(layout) {}

  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }
  void key(std::string_view name);

  void null() { raw("null"); }
  void boolean(bool value) { raw(value ? "true" : "false"); }
  void signed_integer(std::int64_t value);
  void unsigned_integer(std::uint64_t value);
  /// Never in the form of an integer, which readers treat differently. Null for a number that JSON cannot hold.
  void real(double value);
  void string(std::string_view value);
  /// One value that is JSON text already.
  void raw(std::string_view text);

  /// A key and any value that "base/json.hpp" can write.
  template <typename T>
  void member(std::string_view name, const T& value) {
    key(name);
    write_json(*this, value);
  }

  void reserve(std::size_t bytes) { text_.reserve(bytes); }
  [[nodiscard]] std::string take() && { return std::move(text_); }

 private:
  enum class Position { First, AfterKey, AfterValue };

  void open(char bracket);
  void close(char bracket);
  void begin_value();
  void break_line();

  std::string text_;
  Layout layout_;
  Position position_ = Position::First;
  std::size_t depth_ = 0;
};

}  // namespace velmor::json
