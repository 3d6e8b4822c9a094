/*
 * Cuts a long array out of unparsed JSON by following only strings and bracket depth. One walk
 * finds the array's opening bracket, and further walks from there cut its items into runs. The
 * runs are views into the given text, which must outlive them, while the rest is a copy.
 */
#include "base/json_split.hpp"

#include <cstddef>

#include "base/json_raw_text.hpp"

namespace velmor::json {
namespace {

constexpr std::size_t kRunSize = std::size_t{16} * 1024;

/// Walks the text from `at`, and stops on the first character outside strings that `wanted(position, depth)` accepts.
/// A bracket counts as inside what it opens, and outside what it closes.
std::size_t find_structure(std::string_view text, std::size_t at, auto wanted) {
  for (std::ptrdiff_t depth = 0; at < text.size(); ++at) {
    switch (text[at]) {
      // Lands on the closing quote, which the loop then steps over; an unclosed string ends the
      // walk.
      case '"': at = end_of_string(text, at); continue;
      case '[':
      case '{': ++depth; break;
      case ']':
      case '}': --depth; break;
      default: break;
    }
    if (wanted(at, depth)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

SplitText split_array_member(std::string_view text, std::string_view key) {
  const std::string opening = '"' + std::string(key) + "\":[";
  const auto opens_array = [&](std::size_t at, std::ptrdiff_t depth) {
    const auto before = text.substr(0, at + 1);
    // The array's own bracket counts, so a member of the top-level object opens at depth 2. The
    // key is matched byte for byte, without spaces around it.
    return depth == 2 && text[at] == '[' && (before.ends_with(',' + opening) || before.ends_with('{' + opening));
  };
  const std::size_t open = find_structure(text, 0, opens_array);

  SplitText split;
  for (std::size_t cut = open; cut != std::string_view::npos;) {
    const std::size_t start = cut + 1;
    cut = find_structure(text, start, [&](std::size_t at, std::ptrdiff_t depth) {
      // Depth restarts at 0 inside the array, so its closing bracket gives -1. Before that, a cut
      // falls only on a comma between two objects, once the run has 16 KiB.
      return depth < 0 || (depth == 0 && at - start >= kRunSize && text.substr(at - 1).starts_with("},{"));
    });
    if (cut == std::string_view::npos) break;
    split.runs.push_back(text.substr(start, cut - start));
    if (text[cut] == ',') continue;
    split.rest = std::string(text.substr(0, open + 1)).append(text.substr(cut));
    return split;
  }
  // Without the array, or without its end, any runs already cut are dropped.
  return {.rest = std::string(text), .runs = {}};
}

}  // namespace velmor::json
