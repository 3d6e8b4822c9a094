#include "mime/charset.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include "base/text.hpp"

namespace velmor::mime {
namespace {

constexpr const char* kWesternCharset = "windows-1252";

// Mailers write the name of a standard charset and send its Windows superset; browsers read them the same way.
constexpr std::array<std::pair<const char*, const char*>, 6> kSupersets{{
    {"iso-8859-1", kWesternCharset},
    {"latin1", kWesternCharset},
    {"iso-8859-8-i", "iso-8859-8"},
    {"gb2312", "gb18030"},
    {"euc-kr", "windows-949"},
    {"ks_c_5601-1987", "windows-949"},
}};

bool same_charset(const std::string& label, const char* name) { return ucnv_compareNames(label.c_str(), name) == 0; }

/// ICU's name for `label`. Only its table of aliases is consulted: ucnv_open would also look for a file of that name.
std::optional<const char*> converter_name(const std::string& label) {
  if (same_charset(label, "us-ascii") || same_charset(label, "ascii")) return std::nullopt;
  for (const auto& [standard, superset] : kSupersets) {
    if (same_charset(label, standard)) return superset;
  }
  UErrorCode status = U_ZERO_ERROR;
  const char* const name = ucnv_getAlias(label.c_str(), 0, &status);
  if (name == nullptr) return std::nullopt;
  return name;
}

std::optional<std::string> convert(std::string_view bytes, const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::LocalUConverterPointer converter{ucnv_open(name, &status)};
  const icu::UnicodeString text{bytes.data(), static_cast<std::int32_t>(bytes.size()), converter.getAlias(), status};
  if (U_FAILURE(status) != 0) return std::nullopt;
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

}  // namespace

std::string decode_charset(std::string_view bytes, std::string_view charset) {
  const auto name = charset.empty() ? std::nullopt : converter_name(std::string{charset});
  if (name && std::string_view{*name} == "UTF-8") return repair_utf8(bytes);
  if (auto text = name ? convert(bytes, *name) : std::nullopt) return std::move(*text);
  if (is_valid_utf8(bytes)) return std::string{bytes};
  return convert(bytes, kWesternCharset).value_or(repair_utf8(bytes));
}

}  // namespace velmor::mime
