#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmor::json {

/// A text cut into small ones, which are all valid exactly when it was.
struct SplitText {
  /// The text with the array emptied; the whole text when it has no such array.
  std::string rest;
  /// The array's items, a few kilobytes at a time, each run as it would stand between two brackets.
  std::vector<std::string_view> runs;
};

/// Takes out the objects of one long array, a member of the top-level object, so that they can be parsed run by run:
/// parsing a text whole takes three times its size in memory.
SplitText split_array_member(std::string_view text, std::string_view key);

}  // namespace velmor::json
