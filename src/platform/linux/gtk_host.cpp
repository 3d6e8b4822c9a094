/*
 * Runs the program's windows on GTK's main loop and links them to a listener. `run` blocks until
 * the application quits; the first activation creates the web engine, lets the listener set itself
 * up and only then starts to watch for signals. Most requests are posted to the windows' thread
 * and look their window up by label when they run, so one that has closed meanwhile is simply
 * passed over. Calls from pages go the other way: they are matched to a window, numbered and
 * handed to the listener, whose answers are posted back.
 */
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <utility>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "base/identity.hpp"
#include "platform/linux/colour_scheme.hpp"
#include "platform/linux/file_launcher.hpp"
#include "platform/linux/glib.hpp"
#include "platform/linux/resources.hpp"
#include "platform/linux/save_dialog.hpp"
#include "platform/linux/web_engine.hpp"
#include "platform/linux/web_window.hpp"
#include "platform/native.hpp"

namespace velmor::platform {
namespace {

namespace fs = std::filesystem;

/// Before GTK starts, and any thread with it.
void prepare_process() {
  // The name by which the desktop finds the windows' entry and icon.
  g_set_prgname(std::string(kApplicationIdentifier).c_str());
  g_set_application_name(std::string(kProductName).c_str());
  // A connection that the server has closed is a failure to report, not the end of the program.
  (void)std::signal(SIGPIPE, SIG_IGN);
  // Text and boxes gain nothing from being painted by the GPU, whose shaders must first be compiled: without a real
  // one, that took a third of the launch. The user's own choice stands.
  g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
}

// An icon that cannot be decoded, for want of an SVG loader for instance, leaves the default as it
// was.
void set_default_icon() {
  const Object<GdkPixbuf> icon(gdk_pixbuf_new_from_stream(stream_of(std::string(kIconSvg)).get(), nullptr, nullptr));
  if (icon) gtk_window_set_default_icon(icon.get());
}

/// Carries the outcome of a save dialog to the task that waits for it.
class AwaitedPath {
 public:
  void set(std::optional<fs::path> path) {
    const std::scoped_lock lock(mutex_);
    path_ = std::move(path);
    known_ = true;
    changed_.notify_all();
  }

  // Returns when the dialog has answered or the stop is requested. `known_` tells a cancelled
  // dialog, which sets an empty path, from one still open. A stop that comes first also gives an
  // empty path.
  std::optional<fs::path> wait(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, stop, [this] { return known_; });
    return path_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::optional<fs::path> path_;
  bool known_ = false;
};

// The window map has no lock: it belongs to the windows' thread. `create_window` and
// `window_labels` touch it directly and must be called there, while the methods that post may be
// called from other threads.
class GtkHost final : public WindowHost {
 public:
  explicit GtkHost(UserFolders folders) : folders_(std::move(folders)) {}

  // Returns the outcome of the listener's setup. In a second launch, GApplication passes the
  // activation on to the first instance and `run` ends at once; `setup_` then still holds its
  // initial success.
  Result<void, std::string> run(HostListener& listener) override {
    listener_ = &listener;
    prepare_process();
    if (gtk_init_check(nullptr, nullptr) == FALSE) return fail(std::string("aucun affichage n’est disponible"));
    // With hinting on, WebKit rounds each glyph's advance to a whole pixel, which spaces small text unevenly.
    g_object_set(gtk_settings_get_default(), "gtk-xft-hinting", 0, "gtk-xft-hintstyle", "hintnone", nullptr);

    application_.reset(gtk_application_new(std::string(kApplicationIdentifier).c_str(), G_APPLICATION_DEFAULT_FLAGS));
    connect(application(), "activate", [](GApplication*, GtkHost* self) { self->activate(); }, this);
    ErrorSlot error;
    // Registering before the run brings a failure back as text that can be returned to the caller.
    if (g_application_register(application(), nullptr, error.out()) == FALSE) return fail(error.message());
    g_application_run(application(), 0, nullptr);
    // The windows go while the engine and the application still exist. The flush then sends the
    // display server what their closing has queued.
    windows_.clear();
    gdk_display_flush(gdk_display_get_default());
    return setup_;
  }

  // Posted, so that tasks already waiting at the same priority run before the loop ends.
  void exit() override {
    post([this] { g_application_quit(application()); });
  }

  // Needs the engine, so it can be called from the listener's setup onwards. The label is checked
  // first, so that a duplicate does not cost a web view that nobody shows.
  bool create_window(const WindowOptions& options) override {
    if (windows_.contains(options.label)) return false;
    windows_.try_emplace(options.label, application_.get(), engine_->create_view(options.label), options, *listener_);
    return true;
  }

  void destroy_window(std::string_view window) override {
    // Later, for the request may come from inside one of this window's own signals.
    post([this, label = std::string(window)] {
      // Two requests for one window may both be waiting; the second erases nothing and tells the
      // listener nothing.
      if (windows_.erase(label) == 0) return;
      listener_->on_window_destroyed(label);
      if (windows_.empty()) listener_->on_exit_request();
    });
  }

  [[nodiscard]] std::vector<std::string> window_labels() const override {
    std::vector<std::string> labels;
    labels.reserve(windows_.size());
    for (const auto& [label, window] : windows_) labels.push_back(label);
    return labels;
  }

  void bring_forward(std::string_view window) override { post_to(window, &WebWindow::bring_forward); }
  void start_dragging(std::string_view window) override { post_to(window, &WebWindow::start_dragging); }
  void toggle_maximized(std::string_view window) override { post_to(window, &WebWindow::toggle_maximized); }

  void set_title_bar_colours(std::string_view window, const TitleBarColours& colours) override {
    post_to(window, &WebWindow::set_colours, colours);
  }

  void emit_to(std::string_view window, std::string_view event, std::string payload_json) override {
    post_to(window, &WebWindow::send_event, std::string(event), std::move(payload_json));
  }

  // One task serves all the windows, namely those open when it runs rather than when it was
  // posted.
  void emit(std::string_view event, std::string payload_json) override {
    post([this, name = std::string(event), payload = std::move(payload_json)] {
      for (auto& [label, window] : windows_) window.send_event(name, payload);
    });
  }

  [[nodiscard]] std::optional<fs::path> downloads_folder() const override {
    const char* configured = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    // GLib gives null where the user's folders are not configured; a home of /home/user then leads
    // to /home/user/Downloads.
    return configured != nullptr ? fs::path(configured) : fs::path(g_get_home_dir()) / "Downloads";
  }

  bool open_file(const fs::path& file) override { return open_with_default_application(file); }
  bool reveal_file(const fs::path& file) override { return show_in_folder(file); }

  // Blocks the caller until the dialog is answered, so it must not be called on the windows'
  // thread, which has to show that dialog. The outcome is shared: after a stop ends the wait, the
  // dialog can still deliver its path to an object that exists. If the main loop ends before the
  // task runs, only the stop ends the wait.
  std::optional<fs::path> ask_save_path(std::string_view window, const SaveDialog& dialog,
                                        std::stop_token stop) override {
    const auto choice = std::make_shared<AwaitedPath>();
    post([this, label = std::string(window), dialog, choice] {
      const auto parent = windows_.find(label);
      // A window that has closed by now counts as a cancelled dialog, so the waiting caller is let
      // go.
      if (parent == windows_.end()) return choice->set(std::nullopt);
      show_save_dialog(parent->second.frame(), dialog, std::bind_front(&AwaitedPath::set, choice));
    });
    return choice->wait(stop);
  }

 private:
  [[nodiscard]] GApplication* application() const { return G_APPLICATION(application_.get()); }

  /// Runs the operation on the windows' thread, if the window is still there by then.
  template <typename Operation, typename... Arguments>
  void post_to(std::string_view window, Operation operation, Arguments... arguments) {
    post([this, label = std::string(window), operation, ... arguments = std::move(arguments)]() mutable {
      const auto found = windows_.find(label);
      if (found != windows_.end()) std::invoke(operation, found->second, std::move(arguments)...);
    });
  }

  /// The first instance is activated by its own launch, then by every later one.
  void activate() {
    // The engine exists from the first activation on, so its presence marks this as a later
    // launch.
    if (engine_) return listener_->on_second_instance();
    colour_scheme_ = follow_colour_scheme();
    // Must come before the setup, in which the listener may already create windows.
    engine_.emplace(folders_, WebEngine::Handlers{.asset = std::bind_front(&HostListener::on_asset_request, listener_),
                                                  .call = std::bind_front(&GtkHost::receive_call, this)});
    setup_ = listener_->setup_app();
    if (!setup_) return g_application_quit(application());
    g_application_hold(application());  // The listener decides what follows the last window.
    listen_for_requests_to_end();
    // The icon waits until more urgent work of the main loop is done, so decoding it does not hold
    // up the first window.
    post(set_default_icon, G_PRIORITY_LOW);
  }

  // GLib runs these callbacks from the main loop, not inside the signal handler itself, so they
  // may call the listener freely. They stay installed after the first signal, and a repeated one
  // is reported again.
  void listen_for_requests_to_end() {
    const auto on_signal = [](void* listener) -> gboolean {
      static_cast<HostListener*>(listener)->on_exit_request();
      return G_SOURCE_CONTINUE;
    };
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signal, on_signal, listener_);

    const Object<GSimpleAction> quit(g_simple_action_new("quit", nullptr));
    const auto on_quit = [](GSimpleAction*, GVariant*, HostListener* listener) { listener->on_quit_request(); };
    connect(quit.get(), "activate", on_quit, listener_);
    // The application keeps its own reference to the action, which therefore outlives the local
    // one.
    g_action_map_add_action(G_ACTION_MAP(application()), G_ACTION(quit.get()));
  }

  // The caller is known by the view that sent the request, not by anything the page says of
  // itself; a view that belongs to no window is refused.
  void receive_call(std::string command, SchemeRequest request) {
    const auto caller =
        std::ranges::find_if(windows_, [&](const auto& entry) { return entry.second.shows(request.view()); });
    if (caller == windows_.end()) return request.refuse();
    const std::string label = caller->first;
    // Numbers run across all windows, from 1. If a window closes and another takes its label, a
    // late answer carries a number that the new one was never given.
    const WebWindow::CallId id = ++last_call_;
    PageCall call{.window = label,
                  .command = std::move(command),
                  .arguments = request.read_body(),
                  .answer =
                      [this, label, id](PageCall::Outcome outcome, std::string value) {
                        post_to(label, &WebWindow::answer, id, outcome, std::move(value));
                      },
                  .progress =
                      [this, label](std::string_view channel, std::string message) {
                        post_to(label, &WebWindow::send_progress, std::string(channel), std::move(message));
                      }};
    // The body has been read above, before the request is moved away. The window holds the request
    // before the listener learns of the call, so no answer can come too early.
    caller->second.await_answer(id, std::move(request));
    listener_->on_call(std::move(call));
  }

  const UserFolders folders_;
  HostListener* listener_ = nullptr;
  Result<void, std::string> setup_;
  Object<GtkApplication> application_;
  Object<GSettings> colour_scheme_;
  std::optional<WebEngine> engine_;
  // Declared after the engine and the application, so that windows are destroyed before either.
  std::map<std::string, WebWindow> windows_;
  WebWindow::CallId last_call_ = 0;
};

}  // namespace

std::unique_ptr<WindowHost> make_window_host(const UserFolders& folders) { return std::make_unique<GtkHost>(folders); }

}  // namespace velmor::platform
