#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velmor {

/// The bytes that one component of a URL escapes: controls, everything beyond ASCII, and those listed.
class EscapeSet {
 public:
  constexpr explicit EscapeSet(std::string_view listed) {
    for (std::size_t byte = 0; byte < escaped_.size(); ++byte) escaped_[byte] = byte < 0x20 || byte > 0x7E;
    for (const char c : listed) escaped_[static_cast<unsigned char>(c)] = true;
  }

  [[nodiscard]] constexpr bool contains(char c) const { return escaped_[static_cast<unsigned char>(c)]; }

 private:
  std::array<bool, 256> escaped_{};
};

/// `text` with each byte of `set` written as "%XX".
std::string percent_encode(std::string_view text, const EscapeSet& set);

/// The bytes that `text` stands for, which need not be UTF-8. A "%" without two hexadecimal digits stays.
std::string percent_decode(std::string_view text);

}  // namespace velmor
