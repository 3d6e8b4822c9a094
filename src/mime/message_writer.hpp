#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/time.hpp"

/// Builds a message that is valid, 7-bit in all its parts, and gives every file back byte for byte.
namespace velmor::mime {

/// A node of the message being built. Make one with the functions below.
struct OutgoingPart {
  enum class Encoding { SevenBit, QuotedPrintable, Base64 };

  /// Written already, all but the transfer encoding.
  std::string fields;
  Encoding encoding = Encoding::SevenBit;
  /// Not copied: it must last until the message is written.
  std::string_view content{};
  std::string boundary{};
  std::vector<OutgoingPart> parts{};
};

/// UTF-8 text whose lines end in LF.
OutgoingPart text_part(std::string_view media_type, std::string_view text);

/// A file that an HTML part shows through a "cid:" address.
OutgoingPart inline_part(std::string_view media_type, const std::string& content_id, std::string_view bytes);

/// The declared type is written as it is, unless it would make the message invalid: the file then travels as
/// application/octet-stream. Both texts may come from outside.
OutgoingPart attachment_part(std::string_view file_name, std::string_view declared_type, std::string_view bytes);

OutgoingPart multipart(std::string_view subtype, std::vector<OutgoingPart> parts);

/// `fields` (see "mime/field_writer.hpp"), then Date, MIME-Version and the body.
std::string write_mime_message(std::string fields, Instant date, const OutgoingPart& body);

}  // namespace velmor::mime
