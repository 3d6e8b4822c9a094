#include "mime/message_writer.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/uuid.hpp"
#include "mime/field_writer.hpp"
#include "mime/transfer_encoder.hpp"

namespace velmor::mime {
namespace {

using enum TransferEncoding;

std::string type_field(std::string_view value) { return fmt::format("Content-Type: {}\r\n", value); }

/// Whether the text begins with a name such as those of fields and media types, and then `delimiter`.
bool begins_with_name(std::string_view text, char delimiter) {
  const auto end = std::ranges::find_if_not(text, [](char c) { return is_ascii_alphanumeric(c) || c == '-'; });
  return end != text.begin() && end != text.end() && *end == delimiter;
}

/// None when the file cannot travel under that type. RFC 2046 forbids encoding the composite types, so they fit only
/// bytes that need no encoding; and readers would take a multipart's pieces for the message's own.
std::optional<TransferEncoding> encoding_under(std::string_view declared_type, std::string_view bytes) {
  if (!is_printable_ascii(declared_type) || type_field(declared_type).size() > kMaxLineLength) return std::nullopt;
  const std::string type = ascii_lower(replace_all(declared_type, " ", ""));
  if (!begins_with_name(type, '/') || type.starts_with("multipart/")) return std::nullopt;
  if (!type.starts_with("message/")) return Base64;
  if (begins_with_name(bytes, ':') && is_seven_bit(bytes)) return SevenBit;
  return std::nullopt;
}

OutgoingPart leaf(std::string_view fields, TransferEncoding encoding, std::string_view content) {
  constexpr std::array kNames{"7bit", "quoted-printable", "base64"};
  const std::string_view name = kNames.at(std::to_underlying(encoding));
  return {{fmt::format("{}Content-Transfer-Encoding: {}\r\n\r\n", fields, name), content, encoding}};
}

void append_piece(std::string& out, const OutgoingPiece& piece) {
  out += piece.head;
  switch (piece.encoding) {
    case SevenBit: out += piece.content; break;
    case QuotedPrintable: append_quoted_printable(out, piece.content); break;
    case Base64: append_base64_lines(out, piece.content); break;
  }
}

}  // namespace

OutgoingPart text_part(std::string_view media_type, std::string_view text) {
  return leaf(type_field(fmt::format("{}; charset=\"utf-8\"", media_type)), QuotedPrintable, text);
}

OutgoingPart inline_part(std::string_view media_type, const std::string& content_id, std::string_view bytes) {
  return leaf(type_field(media_type) + "Content-Disposition: inline\r\n" + message_id_field("Content-ID", {content_id}),
              Base64, bytes);
}

OutgoingPart attachment_part(std::string_view file_name, std::string_view declared_type, std::string_view bytes) {
  const auto encoding = encoding_under(declared_type, bytes);
  return leaf(type_field(encoding ? declared_type : "application/octet-stream") + attachment_field(file_name),
              encoding.value_or(Base64), bytes);
}

OutgoingPart multipart(std::string_view subtype, const std::vector<OutgoingPart>& parts) {
  // Neither encoding can produce "=_", and content that travels unencoded cannot guess the rest.
  const std::string boundary = "=_" + random_uuid();
  OutgoingPart whole{{type_field(fmt::format("multipart/{};\r\n boundary=\"{}\"", subtype, boundary))}};
  for (const OutgoingPart& part : parts) {
    whole.push_back({fmt::format("\r\n--{}\r\n", boundary)});
    whole.insert(whole.end(), part.begin(), part.end());
  }
  whole.push_back({fmt::format("\r\n--{}--\r\n", boundary)});
  return whole;
}

std::string write_mime_message(std::string fields, Instant date, const OutgoingPart& body) {
  std::string message = std::move(fields);
  message += date_field(date);
  message += "MIME-Version: 1.0\r\n";
  for (const OutgoingPiece& piece : body) append_piece(message, piece);
  return message;
}

}  // namespace velmor::mime
