#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmor::mime {

/// The parameter `name` of a Content-Type or Content-Disposition value; nothing when it is absent or empty.
/// Its RFC 2231 form is preferred, joined and converted to UTF-8; a plain value keeps its bytes.
std::optional<std::string> find_parameter(std::string_view value, std::string_view name);

}  // namespace velmor::mime
