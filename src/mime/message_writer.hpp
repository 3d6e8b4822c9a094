#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/time.hpp"

/// Builds a message that is valid, 7-bit in all its parts, and gives every file back byte for byte.
namespace velmor::mime {

enum class TransferEncoding { SevenBit, QuotedPrintable, Base64 };

/// Fields and boundaries that are written already, then content that is still to be encoded.
struct OutgoingPiece {
  std::string head;
  /// Not copied: it must last until the message is written.
  std::string_view content{};
  TransferEncoding encoding = TransferEncoding::SevenBit;
};

/// A part with all that it holds, in the order of the wire. Make one with the functions below.
using OutgoingPart = std::vector<OutgoingPiece>;

/// UTF-8 text whose lines end in LF.
OutgoingPart text_part(std::string_view media_type, std::string_view text);

/// A file that an HTML part shows through a "cid:" address.
OutgoingPart inline_part(std::string_view media_type, const std::string& content_id, std::string_view bytes);

/// The declared type is written as it is, unless it would make the message invalid: the file then travels as
/// application/octet-stream. Both texts may come from outside.
OutgoingPart attachment_part(std::string_view file_name, std::string_view declared_type, std::string_view bytes);

OutgoingPart multipart(std::string_view subtype, const std::vector<OutgoingPart>& parts);

/// `fields` (see "mime/field_writer.hpp"), then Date, MIME-Version and the body.
std::string write_mime_message(std::string fields, Instant date, const OutgoingPart& body);

}  // namespace velmor::mime
