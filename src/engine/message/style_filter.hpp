#pragma once

#include <string>
#include <string_view>

/// What a message's styles may keep: everything but what can load something or run something, read as the web view
/// reads CSS, escapes and all. The document's content security policy stands behind it.
namespace velmor {

/// A `style` value without the declarations that load or run something.
std::string filter_css_declarations(std::string_view style);

/// The text of a `style` element without the rules and declarations that load or run something.
std::string filter_style_sheet(std::string_view sheet);

}  // namespace velmor
