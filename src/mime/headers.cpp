/*
 * Reads single fields through `entity_` and hands each raw value to the decoder for its kind. A
 * missing field is passed on as an empty string, so absent and empty fields take the same path.
 */
#include "mime/headers.hpp"

#include "base/text.hpp"
#include "mime/charset.hpp"
#include "mime/encoded_words.hpp"
#include "mime/gmime.hpp"

namespace velmor::mime {
namespace {

/// What stands in angle brackets; the words of `value` when the sender wrote no brackets at all.
std::vector<std::string> message_ids(std::string_view value) {
  const bool bracketed = value.contains('<');
  std::vector<std::string> ids;
  for (auto piece : split(value, bracketed ? ">" : " ")) {
    // Skips text after the last bracket: "<a> note <b> end" gives a and b.
    if (bracketed && !piece.contains('<')) continue;
    piece = trim(piece.substr(piece.rfind('<') + 1));
    if (!piece.empty()) ids.push_back(decode_charset(piece));
  }
  return ids;
}

}  // namespace

std::string Headers::subject() const {
  // Trimmed after decoding, since encoded words can themselves begin or end with spaces.
  return std::string{trim(decode_header_text(entity_.field("Subject").value_or("")))};
}

std::optional<std::string> Headers::date() const { return decode_date(entity_.field("Date").value_or("")); }

std::optional<std::string> Headers::message_id() const {
  auto ids = message_ids(entity_.field("Message-ID").value_or(""));
  if (ids.empty()) return std::nullopt;
  return std::move(ids.back());
}

std::vector<std::string> Headers::references() const { return message_ids(entity_.field("References").value_or("")); }

// A missing Content-Type compares unequal, so it gives false.
bool Headers::is_multipart_mixed() const { return entity_.media_type() == MediaType{"multipart", "mixed"}; }

std::vector<Address> Headers::addresses(std::string_view name) const {
  return parse_addresses(entity_.field(name).value_or(""));
}

}  // namespace velmor::mime
