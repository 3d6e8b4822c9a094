#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmor::image {

struct DataUrl {
  /// In lower case, without its parameters; "text/plain" when the URL names none.
  std::string mime_type;
  std::string bytes;
};

/// What a "data:" URL holds, read as a web engine reads it: percent-escapes undone, and base64 forgiving of white
/// space and of missing padding. Nothing for another scheme, for no comma, or for base64 that does not decode.
std::optional<DataUrl> parse_data_url(std::string_view url);

}  // namespace velmor::image
