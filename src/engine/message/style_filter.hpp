#pragma once

#include <string>
#include <string_view>

/// What a message's styles may keep: everything but what can load something or run something, read as the web view
/// reads CSS, escapes and all. The document's content security policy stands behind it.
namespace velmor {

/// A `style` value without the declarations that load or run something.
std::string filter_css_declarations(std::string_view style);

struct FilteredSheet {
  std::string text;
  /// Whether rules were left out for want of room.
  bool cut = false;
};

/// The text of a `style` element without the rules and declarations that load or run something, and cut after the
/// last rule that ends within `most` bytes of what is kept, so that it reads as the rules before the cut.
FilteredSheet filter_style_sheet(std::string_view sheet, std::size_t most);

}  // namespace velmor
