#pragma once

#include <string>
#include <string_view>

#include "html/tag.hpp"

/// What the HTML of a message may keep. Everything that is not listed goes.
namespace velmor {

bool is_allowed_element(html::Tag element);
bool is_allowed_attribute(html::Tag element, std::string_view name);

/// An absolute URL whose scheme is http, https, mailto, data or cid.
bool is_allowed_url(std::string_view value);

}  // namespace velmor
