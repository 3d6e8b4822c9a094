/*
 * Keeps the title bar's colours in a small JSON file and turns their text into the platform's
 * values. Loading and converting share one parser, so colours that would not convert are replaced
 * by the defaults as a pair.
 */
#include "engine/window_chrome.hpp"

#include <cstdint>

#include "base/text.hpp"
#include "engine/files.hpp"

namespace velmor {
namespace {

constexpr std::string_view kFileName = "window-chrome.json";

}  // namespace

std::optional<platform::Colour> parse_hex_colour(std::string_view text) {
  if (text.size() != 7 || !text.starts_with('#')) return std::nullopt;
  const auto value = parse_integer<std::uint32_t>(text.substr(1), 16);
  if (!value) return std::nullopt;
  // The cast keeps the low eight bits after the shift: "#b8e986" gives 0xb8, 0xe9 and 0x86.
  const auto byte = [&](unsigned shift) { return static_cast<std::uint8_t>(*value >> shift); };
  return platform::Colour{byte(16), byte(8), byte(0)};
}

std::optional<platform::TitleBarColours> parse_chrome(const Chrome& chrome) {
  const auto caption = parse_hex_colour(chrome.caption);
  const auto text = parse_hex_colour(chrome.text);
  if (!caption || !text) return std::nullopt;
  return platform::TitleBarColours{*caption, *text};
}

Chrome load_window_chrome(const std::filesystem::path& data_root) {
  const auto content = read_optional_file(data_root / kFileName).value_or(std::nullopt);
  const auto saved = json::parse<Chrome>(content.value_or(""));
  return saved && parse_chrome(*saved) ? *saved : Chrome{};
}

void save_window_chrome(const std::filesystem::path& data_root, const Chrome& chrome) {
  const auto file = data_root / kFileName;
  std::error_code ignored;
  // A missing file loads as the defaults too, so without the test for existence the defaults would
  // never be written.
  if (load_window_chrome(data_root) == chrome && std::filesystem::exists(file, ignored)) return;
  (void)write_json_atomically(file, json::write(chrome));
}

}  // namespace velmor
