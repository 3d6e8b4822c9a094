#pragma once

#include <string>
#include <string_view>

namespace velmor::html {

/// The text that a reader of `html` sees: white space collapsed outside "pre", a line for each block or "br", a blank
/// line between paragraphs, and nothing of styles, scripts or the title.
std::string plain_text(std::string_view html);

}  // namespace velmor::html
