#include "mime/gmime.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include <fmt/format.h>
#include <gmime/gmime.h>

#include "base/handle.hpp"
#include "base/text.hpp"

namespace velmor::mime {
namespace {

constexpr std::size_t kMaxDateBytes = 256;

std::string decode(std::string_view text, GMimeContentEncoding encoding) {
  GMimeEncoding decoder;
  g_mime_encoding_init_decode(&decoder, encoding);
  std::string bytes(g_mime_encoding_outlen(&decoder, text.size()), '\0');
  bytes.resize(text.empty() ? 0 : g_mime_encoding_flush(&decoder, text.data(), text.size(), bytes.data()));
  return bytes;
}

/// Takes `text` through its first run of padding.
std::string_view take_padded(std::string_view& text) {
  const auto piece = text.substr(0, text.find_first_not_of("=\r\n", text.find('=')));
  text.remove_prefix(piece.size());
  return piece;
}

/// GMime stops at the first padding. That is right before a mailing list's footer, but some senders encode a file piece
/// by piece and pad each.
std::string decode_base64_pieces(std::string_view text) {
  const auto is_base64 = [](char c) { return is_ascii_alphanumeric(c) || std::string_view{"+/=\r\n"}.contains(c); };
  auto bytes = decode(take_padded(text), GMIME_CONTENT_ENCODING_BASE64);
  if (!std::ranges::all_of(text, is_base64)) return bytes;
  while (!text.empty()) bytes += decode(take_padded(text), GMIME_CONTENT_ENCODING_BASE64);
  return bytes;
}

/// The lines of a uuencoded body after "begin", which GMime's decoder would take for data.
std::string_view uuencoded_lines(std::string_view body) {
  const auto line_end = body.find('\n', body.find("begin "));
  return line_end == std::string_view::npos ? body : body.substr(line_end + 1);
}

/// The zone names of RFC 5322 (section 4.3), whatever their case.
std::string_view offset_of_zone_name(std::string_view name) {
  // clang-format off
  constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kNames{{
      {"UT", "+0000"}, {"GMT", "+0000"}, {"EST", "-0500"}, {"EDT", "-0400"}, {"CST", "-0600"},
      {"CDT", "-0500"}, {"MST", "-0700"}, {"MDT", "-0600"}, {"PST", "-0800"}, {"PDT", "-0700"}}};
  // clang-format on
  for (const auto& [zone, offset] : kNames) {
    if (equals_ignoring_case(name, zone)) return offset;
  }
  // The military letters were defined backwards in RFC 822, and any other name may mean anything: both say nothing
  // of the offset, which RFC 5322 writes -0000.
  return "-0000";
}

/// The date with a zone name after its time written as the offset it stands for, since GMime reads names in capitals
/// only and the military letters as RFC 822 had them.
std::string with_numeric_zone(std::string text) {
  const auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  const auto is_time = [](std::string_view word) {
    return word.contains(':') && std::ranges::all_of(word, [](char c) { return c == ':' || is_ascii_digit(c); });
  };
  bool after_time = false;
  for (std::size_t start = 0; start < text.size();) {
    if (is_blank(text[start])) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < text.size() && !is_blank(text[end])) ++end;
    const std::string_view word = std::string_view(text).substr(start, end - start);
    if (after_time) {
      if (std::ranges::all_of(word, is_ascii_alpha)) text.replace(start, word.size(), offset_of_zone_name(word));
      break;
    }
    after_time = is_time(word);
    start = end;
  }
  return text;
}

}  // namespace

std::optional<std::string> decode_date(std::string_view value) {
  const std::string text = with_numeric_zone(std::string{value.substr(0, kMaxDateBytes)});
  const Handle<GDateTime, g_date_time_unref> date{g_mime_utils_header_decode_date(text.c_str())};
  if (!date) return std::nullopt;
  int year = 0;
  int month = 0;
  int day = 0;
  g_date_time_get_ymd(date.get(), &year, &month, &day);
  const auto offset = g_date_time_get_utc_offset(date.get()) / G_TIME_SPAN_MINUTE;
  const auto minutes = std::abs(offset);
  const auto zone =
      offset == 0 ? "Z" : fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}", year, month, day, g_date_time_get_hour(date.get()),
                     g_date_time_get_minute(date.get()), g_date_time_get_second(date.get()), zone);
}

std::string decode_transfer(std::string_view body, std::string_view encoding) {
  const auto kind = g_mime_content_encoding_from_string(std::string{encoding}.c_str());
  if (kind == GMIME_CONTENT_ENCODING_BASE64) return decode_base64_pieces(body);
  return decode(kind == GMIME_CONTENT_ENCODING_UUENCODE ? uuencoded_lines(body) : body, kind);
}

}  // namespace velmor::mime
