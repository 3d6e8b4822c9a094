/*
 * Writes MIME parts as raw text; a finished multipart can itself be a part of another.
 */
#include "support/mime_text.hpp"

#include <fmt/format.h>

#include "base/uuid.hpp"

namespace velmor::test {

std::string mime_part(std::string_view type, std::string_view body, std::string_view fields) {
  // An empty line must divide header and body, so further fields get the line break that they come
  // without.
  return fmt::format("Content-Type: {}\r\n{}{}\r\n{}", type, fields, fields.empty() ? "" : "\r\n", body);
}

std::string multipart(std::string_view subtype, const std::vector<std::string>& parts) {
  // Fresh for each call, so nested multiparts do not share a boundary.
  const auto boundary = random_uuid();
  std::string body;
  for (const auto& part : parts) body += fmt::format("--{}\r\n{}\r\n", boundary, part);
  return mime_part(fmt::format("multipart/{}; boundary=\"{}\"", subtype, boundary),
                   fmt::format("{}--{}--\r\n", body, boundary));
}

}  // namespace velmor::test
