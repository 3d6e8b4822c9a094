#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mime/entity.hpp"

namespace velmor::mime {

/// A part that is not a body: a file, an image that the HTML cites, an attached message, a second text.
struct Attachment {
  /// The decoded file name, else "piece-jointe-N" after its rank. Not yet safe to use as a path.
  std::string name;
  bool has_file_name = false;
  std::optional<MediaType> type;
  std::optional<std::string> content_id;
  /// The bytes as they were attached: the transfer encoding is undone, a text keeps its charset.
  std::string content;

  /// "type/subtype" in lower case, with "application" and "octet-stream" for what is missing.
  [[nodiscard]] std::string mime_type() const;
};

/// The content of a message, sorted once for viewing, saving, forwarding and rules. `Headers` reads the rest.
struct Message {
  std::optional<std::string> plain_body;  ///< Valid UTF-8.
  std::optional<std::string> html_body;   ///< Valid UTF-8.
  /// Every other leaf part, in message order.
  std::vector<Attachment> attachments;

  /// The plain body, else the visible text of the HTML body.
  [[nodiscard]] std::optional<std::string> text() const;
};

/// Any bytes are a message: one whose header is empty, as an mbox split leaves it, or missing altogether is all body.
/// Time and memory are linear in its size: multiparts nested more than 32 deep, and whatever follows the 5,000th part,
/// are left undivided.
Message parse_message(std::string_view raw);

}  // namespace velmor::mime
