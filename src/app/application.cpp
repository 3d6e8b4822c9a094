/*
 * Joins the desktop host to the mail engine: calls from pages go to the host's own commands or to
 * the engine's dispatcher, and events of windows and of the process become actions on the engine.
 * The host, its commands and the journal exist from construction, but the engine and the
 * dispatcher only once setup_app has built them, so calls for the dispatcher must come after it. A
 * quit first asks the compose windows to close, then goes through on_exit_request, which may wait
 * for a rule job.
 */
#include "app/application.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "app/quit_wait.hpp"
#include "app/resume_watcher.hpp"
#include "base/identity.hpp"
#include "commands/permissions.hpp"
#include "engine/window_chrome.hpp"

namespace velmor {
namespace {

using platform::PageCall;

constexpr platform::Size kMainWindowSize{1360, 860};
constexpr platform::Size kMainWindowMinimumSize{980, 620};

// The callback is copied out of the call, so the answer can still be sent after on_call has moved
// the call's fields away and returned.
std::function<void(Answer)> answering(const PageCall& call) {
  return [send = call.answer](Answer answer) {
    if (answer) {
      send(PageCall::Outcome::Success, *std::move(answer));
    } else {
      send(PageCall::Outcome::Failure, std::move(answer.error().json));
    }
  };
}

}  // namespace

// The initialisers read the member setup_, since the parameter has been moved from by then.
Application::Application(ApplicationSetup setup)
    : setup_(std::move(setup)),
      host_(setup_.host),
      host_commands_(host_, setup_.folders.data),
      journal_(setup_.folders.logs) {}

Result<void, std::string> Application::setup_app() {
  // A failure returns from here, before there is an engine or a window.
  VELMOR_TRY(auto tls_config, net::build_tls_client_config());
  engine_.emplace(EngineSetup{.data_root = setup_.folders.data,
                              .journal = journal_,
                              .desktop = host_,
                              .secrets = setup_.secrets,
                              .tls_config = std::move(tls_config)});
  dispatcher_.emplace(*engine_);
  journal_stage("moteur prêt");
  create_main_window();
  journal_stage("fenêtre créée");
  start_resume_watcher();
  return {};
}

void Application::create_main_window() {
  host_.create_window({.label = std::string(kMainWindowLabel),
                       .title = std::string(kProductName),
                       .page = "/index.html",
                       .size = kMainWindowSize,
                       .minimum_size = kMainWindowMinimumSize,
                       .colours = *parse_chrome(load_window_chrome(setup_.folders.data))});
}

void Application::start_resume_watcher() {
  // The wall clock is used because it goes on while the machine sleeps, which the monotonic clock
  // on Linux does not. The task below holds its own copy of the watcher, which therefore outlives
  // this method.
  Engine& engine = *engine_;
  const ResumeWatcher watcher{
      .read_wall_clock = std::chrono::system_clock::now,
      .wait = [stop = engine.tasks.stop_token()](std::chrono::seconds period) { return sleep_for(period, stop); },
      .on_resume = [&engine] { (void)engine.mail_watch.restart_after_sleep(); }};
  engine.tasks.spawn([watcher] { watcher.run(); });
}

void Application::journal_stage(std::string_view stage) {
  const auto elapsed =
      std::chrono::floor<std::chrono::milliseconds>(std::chrono::steady_clock::now() - setup_.start_instant);
  journal_.write_journal_line(Level::Info, "startup", fmt::format("{} à {} ms", stage, elapsed.count()));
}

void Application::on_second_instance() {
  const auto windows = host_.window_labels();
  if (windows.empty()) return;
  // The main window is preferred; without it, the first window listed comes forward.
  host_.bring_forward(std::ranges::count(windows, kMainWindowLabel) != 0 ? kMainWindowLabel : windows.front());
}

// A compose window may ask its user first, and call the quit off with `app_quit_cancel`.
void Application::on_quit_request() {
  // Set before any window is asked to close, because on_window_destroyed leads to an exit only if
  // it finds this flag set.
  engine_->quit_state = true;
  for (const std::string& window : host_.window_labels()) {
    if (is_compose_window(window)) host_commands_.request_close(window);
  }
  // With no compose window open, no later destruction would bring the exit about, so it is tried
  // here too.
  exit_if_quitting();
}

void Application::exit_if_quitting() {
  // With two compose windows open, the end of the first changes nothing and the end of the second
  // lets the exit go on.
  if (engine_->quit_state && std::ranges::none_of(host_.window_labels(), is_compose_window)) on_exit_request();
}

// A manual rule job at work holds the exit, but only once: whoever insists is obeyed.
void Application::on_exit_request() {
  // The order matters: the flag is exchanged only when a job blocks the quit. The first such
  // request reads false and goes on to wait; a second reads true and exits at once. Before
  // setup_app there is no engine to ask, and the exit is immediate.
  if (!engine_ || !engine_->rule_jobs.rule_job_blocks_quit() || std::exchange(quit_wait_started_, true)) {
    return host_.exit();
  }
  Engine& engine = *engine_;
  engine.rule_jobs.cancel_rule_job();
  const QuitWait quit_wait{
      .job_blocks_quit = [&engine] { return engine.rule_jobs.rule_job_blocks_quit(); },
      .wait = [stop = engine.tasks.stop_token()](std::chrono::milliseconds period) { return sleep_for(period, stop); },
      .journal = journal_};
  // The wait runs as a task of the engine rather than in this handler, and the host exits once it
  // ends.
  engine.tasks.spawn([quit_wait, &host = host_] {
    quit_wait.run();
    host.exit();
  });
}

platform::Asset Application::on_asset_request(std::string_view path) { return serve_asset(setup_.assets, path); }

void Application::on_call(PageCall call) {
  // Taken before the fields of the call are moved into the dispatcher's request.
  auto answer = answering(call);
  if (HostCommands::handles(call.command)) return answer(host_commands_.run(call));
  dispatcher_->invoke_handler({.window = std::move(call.window),
                               .command = std::move(call.command),
                               .arguments = std::move(call.arguments),
                               .answer = std::move(answer),
                               .progress = std::move(call.progress)});
}

void Application::on_page_load(std::string_view window, platform::PageLoad stage) {
  const bool started = stage == platform::PageLoad::Started;
  // A reload keeps the window but replaces its page, so the listeners of the former page must go.
  if (started) host_commands_.forget_listeners(window);
  if (window == kMainWindowLabel) journal_stage(started ? "page : début" : "page : fin");
}

void Application::on_close_request(std::string_view window) { host_commands_.request_close(window); }

void Application::on_window_destroyed(std::string_view window) {
  host_commands_.forget_listeners(window);
  if (!is_compose_window(window)) return;
  // The drafts are released before the exit is tried, since this may be the last compose window
  // that a quit was waiting for.
  engine_->drafts.release_window(window);
  exit_if_quitting();
}

}  // namespace velmor
