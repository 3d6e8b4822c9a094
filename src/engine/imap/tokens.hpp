#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmor::imap {

/// Reads the values of one whole response from left to right, whatever the number of spaces between them. The first
/// value that is not of the expected form marks the response as malformed and ends it: callers read on without
/// checking, and ask `malformed` once.
class Tokens {
 public:
  explicit Tokens(std::span<char> bytes) : bytes_(bytes) {}

  [[nodiscard]] bool malformed() const { return malformed_; }
  [[nodiscard]] bool at_end();

  /// Takes the character if it comes next.
  bool accept(char expected);
  /// Takes NIL if it comes next.
  bool accept_nil();
  void expect(char expected);
  /// Whether the open list holds another value. Takes the closing parenthesis when it does not.
  bool in_list();

  /// Runs to the next space or parenthesis.
  std::string_view atom();
  /// An atom with its section, which may hold anything: BODY[HEADER.FIELDS (To Cc)]<0>.
  std::string_view item_name();
  std::uint32_t number();
  /// A quoted string, which is unescaped in place, a literal or an atom.
  std::string_view astring();
  /// The same, and none for NIL.
  std::optional<std::string_view> nstring();
  /// Any value, nested lists included.
  void skip_value();
  /// All that is left, as it stands.
  std::string_view rest();

 private:
  [[nodiscard]] std::string_view unread() const { return {bytes_.data(), bytes_.size()}; }
  std::string_view take(std::size_t count);
  void skip_spaces();
  bool at_string();
  std::string_view quoted();
  std::string_view literal();
  std::string_view reject();

  std::span<char> bytes_;
  bool malformed_ = false;
};

}  // namespace velmor::imap
