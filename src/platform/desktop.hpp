#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace velmor::platform {

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  bool operator==(const Colour&) const = default;
};

struct TitleBarColours {
  /// The title bar and the window's border.
  Colour caption;
  Colour text;

  bool operator==(const TitleBarColours&) const = default;
};

struct SaveDialog {
  std::string title;
  std::string file_name;
  std::string filter_name;
  /// Without its dot.
  std::string extension;
};

/// What the core asks of the desktop that it runs on. Windows are named by their labels.
/// Every operation may be called from any thread, unless it says otherwise.
class Desktop {
 public:
  virtual ~Desktop() = default;

  /// Sends an event to every window. Events arrive in the order of the calls.
  virtual void emit(std::string_view event, std::string payload_json) = 0;

  virtual void set_title_bar_colours(std::string_view window, const TitleBarColours& colours) = 0;

  [[nodiscard]] virtual std::optional<std::filesystem::path> downloads_folder() const = 0;

  // The next three wait for the desktop or the user: never call them from the windows' thread.

  /// Opens the file with its default application. False when that failed.
  virtual bool open_file(const std::filesystem::path& file) = 0;
  /// Shows the file in its folder, without opening it. False when that failed.
  virtual bool reveal_file(const std::filesystem::path& file) = 0;
  /// None when the user cancels or the stop is requested.
  virtual std::optional<std::filesystem::path> ask_save_path(std::string_view window, const SaveDialog& dialog,
                                                             std::stop_token stop) = 0;
};

}  // namespace velmor::platform
