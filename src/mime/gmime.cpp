#include "mime/gmime.hpp"

#include <cstdlib>

#include <fmt/format.h>
#include <gmime/gmime.h>

#include "base/handle.hpp"
#include "base/text.hpp"
#include "mime/charset.hpp"

namespace velmor::mime {
namespace {

// GMime's decoders are quadratic on hostile text. No real subject, name or parameter list comes near this.
constexpr std::size_t kMaxDecodedBytes = 8 * 1024;

/// Starts the library on first use. The options are only read afterwards, so all threads share them.
GMimeParserOptions* options() {
  static GMimeParserOptions* const shared = [] {
    g_mime_init();
    return g_mime_parser_options_get_default();
  }();
  return shared;
}

/// What GMime is given to read: bounded, and UTF-8 even where the sender wrote raw bytes of another charset.
std::string readable(std::string_view text) {
  auto utf8 = decode_charset(text);
  std::erase(utf8, '\0');
  utf8.resize(first_bytes(utf8, kMaxDecodedBytes).size());
  return utf8;
}

/// The lines of a uuencoded body after "begin", which GMime's decoder would take for data.
std::string_view uuencoded_lines(std::string_view body) {
  const auto line_end = body.find('\n', body.find("begin "));
  return line_end == std::string_view::npos ? body : body.substr(line_end + 1);
}

}  // namespace

std::string decode_header_text(std::string_view text) {
  auto utf8 = readable(text);
  if (!utf8.contains("=?")) return utf8;
  const Handle<char, g_free> decoded{g_mime_utils_header_decode_text(options(), utf8.c_str())};
  return repair_utf8(decoded.get());
}

std::optional<std::string> decode_date(std::string_view value) {
  const Handle<GDateTime, g_date_time_unref> date{g_mime_utils_header_decode_date(readable(value).c_str())};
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

std::optional<std::string> decode_parameter(std::string_view value, const char* name) {
  const auto semicolon = value.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  const Handle<GMimeParamList, g_object_unref> list{
      g_mime_param_list_parse(options(), readable(value.substr(semicolon + 1)).c_str())};
  GMimeParam* const parameter = list ? g_mime_param_list_get_parameter(list.get(), name) : nullptr;
  const char* const text = parameter != nullptr ? g_mime_param_get_value(parameter) : nullptr;
  if (text == nullptr || *text == '\0') return std::nullopt;
  return repair_utf8(text);
}

std::string decode_transfer(std::string_view body, std::string_view encoding) {
  const auto kind = g_mime_content_encoding_from_string(std::string{encoding}.c_str());
  if (kind == GMIME_CONTENT_ENCODING_UUENCODE) body = uuencoded_lines(body);

  GMimeEncoding decoder;
  g_mime_encoding_init_decode(&decoder, kind);
  std::string bytes(g_mime_encoding_outlen(&decoder, body.size()), '\0');
  bytes.resize(body.empty() ? 0 : g_mime_encoding_flush(&decoder, body.data(), body.size(), bytes.data()));
  return bytes;
}

}  // namespace velmor::mime
