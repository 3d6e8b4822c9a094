#include "mime/encoded_words.hpp"

#include <array>

#include "base/text.hpp"
#include "mime/charset.hpp"
#include "mime/gmime.hpp"

namespace velmor::mime {
namespace {

std::string payload_bytes(const EncodedWord& word) {
  if (!word.is_base64) return decode_transfer(replace_all(word.payload, "_", "=20"), "quoted-printable");
  std::string padded{word.payload};
  while (padded.size() % 4 != 0) padded += '=';
  return decode_transfer(padded, "base64");
}

std::optional<EncodedWord> take_encoded_word(std::string_view& text) {
  // White space between two encoded words is only there to fold the line.
  const auto rest = trim_start(text);
  const auto word = leading_encoded_word(rest);
  if (word) text = rest.substr(word->whole.size());
  return word;
}

/// Takes the encoded words with which `text` begins. Senders cut a character between two words, so the bytes of one
/// charset are converted together; but not those of ISO 2022, where two escapes in a row are an error.
std::string take_encoded_run(std::string_view& text) {
  std::string decoded;
  std::string bytes;
  std::string_view charset;
  while (const auto word = take_encoded_word(text)) {
    if (!equals_ignoring_case(word->charset, charset) || starts_with_ignoring_case(charset, "iso-2022")) {
      decoded += decode_charset(bytes, charset);
      bytes.clear();
    }
    charset = word->charset;
    bytes += payload_bytes(*word);
  }
  return decoded + decode_charset(bytes, charset);
}

}  // namespace

std::optional<EncodedWord> leading_encoded_word(std::string_view text) {
  if (!text.starts_with("=?")) return std::nullopt;
  auto rest = text.substr(2);
  std::array<std::string_view, 3> pieces;
  for (auto& piece : pieces) {
    if (!rest.contains('?')) return std::nullopt;
    piece = rest.substr(0, rest.find('?'));
    rest.remove_prefix(piece.size() + 1);
  }
  const auto [charset, encoding, payload] = pieces;
  const bool is_base64 = equals_ignoring_case(encoding, "B");
  if (!rest.starts_with('=') || !(is_base64 || equals_ignoring_case(encoding, "Q"))) return std::nullopt;
  return EncodedWord{.whole = text.substr(0, text.size() - rest.size() + 1),
                     .charset = charset.substr(0, charset.find('*')),  // A language may follow.
                     .is_base64 = is_base64,
                     .payload = payload};
}

std::string decode_header_text(std::string_view text) {
  std::string decoded;
  for (auto start = text.find("=?"); start != std::string_view::npos;) {
    if (leading_encoded_word(text.substr(start))) {
      decoded += decode_charset(text.substr(0, start));
      text.remove_prefix(start);
      decoded += take_encoded_run(text);
      start = text.find("=?");
    } else {
      start = text.find("=?", start + 1);
    }
  }
  return decoded + decode_charset(text);
}

}  // namespace velmor::mime
