#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Raw messages and parts, written by hand so that the program's own writer is not what tests its reader.
namespace velmor::test {

/// `fields` are further header lines, without the last line break.
std::string mime_part(std::string_view type, std::string_view body, std::string_view fields = {});
std::string multipart(std::string_view subtype, const std::vector<std::string>& parts);

}  // namespace velmor::test
