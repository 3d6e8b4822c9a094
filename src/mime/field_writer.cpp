/*
 * Builds header lines from free text, addresses, ids, dates and file names. Except for the date, a
 * value is first cut into words, units that must stay whole, and `folded` then chooses the line
 * breaks between them. Text, display names and file names that are not plain printable ASCII are
 * encoded from repaired UTF-8, so a line break inside them cannot end the field. Addresses and
 * message ids get no such encoding and rely on their callers.
 */
#include "mime/field_writer.hpp"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "base/base64.hpp"
#include "base/percent_encoding.hpp"
#include "base/text.hpp"

namespace velmor::mime {
namespace {

using Words = std::vector<std::string>;

constexpr std::size_t kFoldColumn = 76;  // RFC 2047's limit for lines that hold encoded words.
constexpr std::size_t kMaxPlainWord = 64;
constexpr std::size_t kEncodedWordBytes = 39;     // 64 characters once encoded: fits behind "Subject: ".
constexpr std::size_t kParameterPieceBytes = 18;  // 54 characters at most once encoded.
// With the 13 characters before it and two angle brackets, such a line has 995 of the 998 allowed.
constexpr std::size_t kMaxMessageId = 980;        // Fits behind "In-Reply-To: ".
constexpr EscapeSet kParameterEscapes(R"( *'%()<>@,;:\"/[]?=)");

/// The words with a space between them, which becomes a line break where the line is full.
std::string folded(std::string_view name, const Words& words) {
  std::string field = fmt::format("{}:", name);
  std::size_t line_start = 0;
  for (const std::string& word : words) {
    // The first word stays beside the name, so no line holds the name alone. A 64-character word
    // after "Subject:" makes 73 columns; a second would make 138 and starts a new line. A word too
    // long for any line is left whole.
    if (&word != &words.front() && field.size() - line_start + 1 + word.size() > kFoldColumn) {
      field += "\r\n";
      line_start = field.size();
    }
    field += ' ';
    field += word;
  }
  return field + "\r\n";
}

/// Some readers decode each piece by itself, so no character is cut in two.
std::vector<std::string_view> pieces_of(std::string_view text, std::size_t size) {
  std::vector<std::string_view> pieces;
  while (!text.empty()) {
    pieces.push_back(first_bytes(text, size));
    text.remove_prefix(pieces.back().size());
  }
  return pieces;
}

Words encoded_words(std::string_view text) {
  // Repairing comes before cutting, since the pieces are labelled utf-8 and cut at character
  // borders.
  const std::string valid = repair_utf8(text);
  Words words;
  for (const auto piece : pieces_of(valid, kEncodedWordBytes)) {
    words.push_back(fmt::format("=?utf-8?B?{}?=", encode_base64(piece)));
  }
  return words;
}

/// Text that merely looks like an encoded word would be decoded by the reader.
bool is_plain_word(std::string_view word) {
  return !word.empty() && word.size() <= kMaxPlainWord && is_printable_ascii(word) && !word.contains("=?");
}

std::string quoted_string(std::string_view text) {
  // Backslashes go first; otherwise those added before the quotes would be doubled and the quotes
  // would end the string.
  return fmt::format("\"{}\"", replace_all(replace_all(text, "\\", "\\\\"), "\"", "\\\""));
}

Words display_name_words(std::string_view name) {
  // An empty name is not plain and encodes to no words at all, which leaves the address to stand
  // alone.
  return is_plain_word(name) ? Words{quoted_string(name)} : encoded_words(name);
}

/// Unquoted, a colon would open a group.
std::string address_word(std::string_view address) {
  const std::string_view local_part = address.substr(0, address.find('@'));
  if (local_part.find_first_of(":\\") == std::string_view::npos) return std::string(address);
  return quoted_string(local_part).append(address.substr(local_part.size()));
}

Words file_name_parameters(std::string_view file_name) {
  // An empty name must return here, as the loop below would give no parameter to follow
  // "attachment;".
  if (file_name.empty() || is_plain_word(file_name)) return {"filename=" + quoted_string(file_name)};
  const std::string valid = repair_utf8(file_name);
  Words parameters;
  for (const auto piece : pieces_of(valid, kParameterPieceBytes)) {
    const std::size_t index = parameters.size();
    // The semicolon waits until another piece follows, so the last has none. Forty ASCII letters
    // give pieces of 18, 18 and 4, and only the first names the charset.
    if (index > 0) parameters.back() += ';';
    parameters.push_back(
        fmt::format("filename*{}*={}{}", index, index == 0 ? "utf-8''" : "", percent_encode(piece, kParameterEscapes)));
  }
  return parameters;
}

}  // namespace

std::string text_field(std::string_view name, std::string_view text) {
  const auto words = split(text, " ");
  // One unfit word has the whole text encoded, because readers drop the white space between
  // neighbouring encoded words.
  if (std::ranges::all_of(words, is_plain_word)) return folded(name, Words(words.begin(), words.end()));
  return folded(name, encoded_words(text));
}

std::string address_field(std::string_view name, const std::vector<Address>& addresses) {
  Words words;
  for (const Address& entry : addresses) {
    // The comma joins the previous entry's last word, so a fold cannot put it at the start of a
    // line.
    if (!words.empty()) words.back() += ',';
    std::ranges::move(display_name_words(entry.name), std::back_inserter(words));
    const std::string address = address_word(entry.address);
    words.push_back(entry.name.empty() ? address : fmt::format("<{}>", address));
  }
  return folded(name, words);
}

bool is_writable_message_id(std::string_view id) {
  return id.size() <= kMaxMessageId && !any_character(id, is_control);
}

std::string message_id_field(std::string_view name, const std::vector<std::string>& ids) {
  Words words;
  for (const std::string& id : ids) words.push_back(fmt::format("<{}>", id));
  return folded(name, words);
}

std::string date_field(Instant moment) {
  return fmt::format("Date: {:%a, %d %b %Y %H:%M:%S} +0000\r\n",
                     fmt::gmtime(std::chrono::system_clock::to_time_t(moment)));
}

std::string attachment_field(std::string_view file_name) {
  Words words = file_name_parameters(file_name);
  words.insert(words.begin(), "attachment;");
  return folded("Content-Disposition", words);
}

bool is_printable_ascii(std::string_view text) {
  // True for empty text, which is why `is_plain_word` tests for that itself. Tabs and line breaks
  // fail.
  return std::ranges::all_of(text, [](char c) { return c >= ' ' && c <= '~'; });
}

}  // namespace velmor::mime
