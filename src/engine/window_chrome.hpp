#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "platform/desktop.hpp"

namespace velmor {

/// The title bar's colours, each "#" and six hexadecimal digits, kept as they were received.
struct Chrome {
  std::string caption = "#b8e986";
  std::string text = "#17231b";

  bool operator==(const Chrome&) const = default;

  static void fields(auto& self, auto&& field) {
    field("caption", self.caption);
    field("text", self.text);
  }
};

inline json::Status read_json(json::Value value, Chrome& chrome) { return json::read_object_or_array(value, chrome); }

std::optional<platform::Colour> parse_hex_colour(std::string_view text);
std::optional<platform::TitleBarColours> parse_chrome(const Chrome& chrome);

/// The colours of window-chrome.json, or the defaults when it is missing or damaged. They always parse.
Chrome load_window_chrome(const std::filesystem::path& data_root);

/// Writes nothing when the file gives these colours already. A failure is ignored.
void save_window_chrome(const std::filesystem::path& data_root, const Chrome& chrome);

}  // namespace velmor
