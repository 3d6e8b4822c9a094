#pragma once

#include <string>
#include <string_view>

namespace velmor::html {

/// In an attribute "&copy=1" is left alone, since it is more likely a piece of a URL.
enum class ReferenceContext { Text, Attribute };

/// Appends `text` to `decoded` with its named and numeric character references replaced.
void decode_references(std::string_view text, ReferenceContext context, std::string& decoded);

}  // namespace velmor::html
