#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Work on a JSON text that is not parsed yet, and may not be valid.
namespace velmor::json {

/// The position of the quote that closes the string opened at `quote`; past the text when none does.
std::size_t end_of_string(std::string_view text, std::size_t quote);

/// Gives a fraction to each integer beyond 64 bits: JSON allows it, but the parser takes it only as a real.
std::string widen_huge_integers(std::string_view text);

}  // namespace velmor::json
