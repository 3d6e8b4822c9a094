#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/assets.hpp"
#include "app/host_commands.hpp"
#include "commands/dispatcher.hpp"
#include "engine/engine.hpp"
#include "engine/journal.hpp"
#include "platform/native.hpp"

namespace velmor {

/// What the application takes from outside. What it refers to outlives it.
struct ApplicationSetup {
  platform::WindowHost& host;
  platform::SecretStore& secrets;
  platform::UserFolders folders;
  AssetTable assets;
  /// When the process began: start-up is timed from it.
  std::chrono::steady_clock::time_point start_instant;
};

/// Joins the engine to the windows, from the setup step to the exit. Until that step it has touched no file, so that a
/// second instance leaves the first one's alone. Its destruction stops the engine's tasks and waits for them.
class Application final : public platform::HostListener {
 public:
  explicit Application(ApplicationSetup setup);

  Result<void, std::string> setup_app() override;
  void on_second_instance() override;
  void on_quit_request() override;
  void on_exit_request() override;

  platform::Asset on_asset_request(std::string_view path) override;
  void on_call(platform::PageCall call) override;
  void on_page_load(std::string_view window, platform::PageLoad stage) override;
  void on_close_request(std::string_view window) override;
  void on_window_destroyed(std::string_view window) override;

 private:
  void create_main_window();
  void start_resume_watcher();
  void journal_stage(std::string_view stage);
  void exit_if_quitting();

  const ApplicationSetup setup_;
  platform::WindowHost& host_;
  HostCommands host_commands_;
  Journal journal_;
  bool quit_wait_started_ = false;
  // Before the engine, so that it outlasts the commands still running as the engine stops.
  std::optional<Dispatcher> dispatcher_;
  std::optional<Engine> engine_;
};

}  // namespace velmor
