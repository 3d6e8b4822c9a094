#pragma once

#include <string_view>

#include "html/tree.hpp"

namespace velmor::html {

/// Parses UTF-8 `html` as the HTML standard parses the content of a "div" in a document that runs no scripts.
///
/// It never fails, and its time and memory are linear in the input, whatever that is. To that end it departs from the
/// standard on markup that no author writes: a tag keeps its first 64 attributes; start tags that would nest more than
/// 512 deep are ignored; and once the work budget is spent, only the text of the remaining input is kept.
Tree parse_fragment(std::string_view html);

}  // namespace velmor::html
