#include "mime/message_writer.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/uuid.hpp"
#include "mime/field_writer.hpp"
#include "mime/transfer_encoder.hpp"

namespace velmor::mime {
namespace {

using Encoding = OutgoingPart::Encoding;

std::string type_field(std::string_view value) { return fmt::format("Content-Type: {}\r\n", value); }

/// Whether the text begins with a name such as those of fields and media types, and then `delimiter`.
bool begins_with_name(std::string_view text, char delimiter) {
  const auto end = std::ranges::find_if_not(text, [](char c) { return is_ascii_alphanumeric(c) || c == '-'; });
  return end != text.begin() && end != text.end() && *end == delimiter;
}

/// None when the file cannot travel under that type. RFC 2046 forbids encoding the composite types, so they fit only
/// bytes that need no encoding; and readers would take a multipart's pieces for the message's own.
std::optional<Encoding> encoding_under(std::string_view declared_type, std::string_view bytes) {
  if (!is_printable_ascii(declared_type) || type_field(declared_type).size() > kMaxLineLength) return std::nullopt;
  const std::string type = ascii_lower(replace_all(declared_type, " ", ""));
  if (!begins_with_name(type, '/') || type.starts_with("multipart/")) return std::nullopt;
  if (!type.starts_with("message/")) return Encoding::Base64;
  if (begins_with_name(bytes, ':') && is_seven_bit(bytes)) return Encoding::SevenBit;
  return std::nullopt;
}

void append_leaf(std::string& out, const OutgoingPart& part) {
  const auto announce = [&](std::string_view name) {
    out += fmt::format("Content-Transfer-Encoding: {}\r\n\r\n", name);
  };
  switch (part.encoding) {
    case Encoding::SevenBit:
      announce("7bit");
      out += part.content;
      break;
    case Encoding::QuotedPrintable:
      announce("quoted-printable");
      append_quoted_printable(out, part.content);
      break;
    case Encoding::Base64:
      announce("base64");
      append_base64_lines(out, part.content);
      break;
  }
}

void append_part(std::string& out, const OutgoingPart& part) {
  out += part.fields;
  if (part.parts.empty()) return append_leaf(out, part);
  for (const OutgoingPart& child : part.parts) {
    out += fmt::format("\r\n--{}\r\n", part.boundary);
    append_part(out, child);
  }
  out += fmt::format("\r\n--{}--\r\n", part.boundary);
}

}  // namespace

OutgoingPart text_part(std::string_view media_type, std::string_view text) {
  return {type_field(fmt::format("{}; charset=\"utf-8\"", media_type)), Encoding::QuotedPrintable, text};
}

OutgoingPart inline_part(std::string_view media_type, const std::string& content_id, std::string_view bytes) {
  return {type_field(media_type) + "Content-Disposition: inline\r\n" + message_id_field("Content-ID", {content_id}),
          Encoding::Base64, bytes};
}

OutgoingPart attachment_part(std::string_view file_name, std::string_view declared_type, std::string_view bytes) {
  const auto encoding = encoding_under(declared_type, bytes);
  return {type_field(encoding ? declared_type : "application/octet-stream") + attachment_field(file_name),
          encoding.value_or(Encoding::Base64), bytes};
}

OutgoingPart multipart(std::string_view subtype, std::vector<OutgoingPart> parts) {
  // Neither encoding can produce "=_", and content that travels unencoded cannot guess the rest.
  std::string boundary = "=_" + random_uuid();
  std::string fields = type_field(fmt::format("multipart/{};\r\n boundary=\"{}\"", subtype, boundary));
  return {.fields = std::move(fields), .boundary = std::move(boundary), .parts = std::move(parts)};
}

std::string write_mime_message(std::string fields, Instant date, const OutgoingPart& body) {
  std::string message = std::move(fields);
  message += date_field(date);
  message += "MIME-Version: 1.0\r\n";
  append_part(message, body);
  return message;
}

}  // namespace velmor::mime
