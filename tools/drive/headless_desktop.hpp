/*
 * Stands in for a window system: an emitted event goes straight to the sink given at construction,
 * title bar changes are dropped, and opening or revealing a file just reports success.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <utility>

#include "platform/desktop.hpp"

namespace velmor {

/// A desktop without windows. Nothing is opened, and every save dialog accepts its suggested name in Downloads.
class HeadlessDesktop : public platform::Desktop {
 public:
  using EventSink = std::function<void(std::string_view event, std::string payload_json)>;

  HeadlessDesktop(std::filesystem::path downloads, EventSink events)
      : downloads_(std::move(downloads)), events_(std::move(events)) {}

  // Runs the sink on the calling thread and takes no lock, so the sink must do its own locking if
  // events come from several threads. An empty sink would throw std::bad_function_call.
  void emit(std::string_view event, std::string payload_json) override { events_(event, std::move(payload_json)); }
  void set_title_bar_colours(std::string_view, const platform::TitleBarColours&) override {}
  [[nodiscard]] std::optional<std::filesystem::path> downloads_folder() const override;
  bool open_file(const std::filesystem::path&) override { return true; }
  bool reveal_file(const std::filesystem::path&) override { return true; }
  std::optional<std::filesystem::path> ask_save_path(std::string_view window, const platform::SaveDialog& dialog,
                                                     std::stop_token stop) override;

 private:
  const std::filesystem::path downloads_;
  const EventSink events_;
};

}  // namespace velmor
