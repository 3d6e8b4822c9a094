// velmor-drive PROFILE: the whole program under a host without windows, speaking one JSON object a line.
// docs/architecture.md gives the contract.

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <span>

#include <fmt/core.h>

#include "base/text.hpp"
#include "commands/dispatcher.hpp"
#include "commands/permissions.hpp"
#include "drive/headless_desktop.hpp"
#include "drive/memory_secret_store.hpp"
#include "engine/engine.hpp"

namespace velmor {
namespace {

/// Once the input has ended, how long the calls still running may stay silent before they are stopped.
constexpr auto kExitPatience = std::chrono::seconds(2);

struct Request {
  json::Text id{"null"};
  std::string window{kMainWindowLabel};
  std::string command;
  json::Text args{"{}"};

  static void fields(auto& self, auto&& field) {
    field("id", self.id, json::Presence::Defaulted);
    field("window", self.window, json::Presence::Defaulted);
    field("command", self.command);
    field("args", self.args, json::Presence::Defaulted);
  }
};

/// Writes whole lines from any thread, and counts the calls that are still to be answered.
class Output {
 public:
  void event(std::string_view name, std::string_view payload) { line("event", json::write(name), "payload", payload); }

  void progress(std::string_view id, std::string_view message) {
    line("id", id, "progress", message);
    advanced_.notify_all();
  }

  void expect_answer() {
    const std::scoped_lock guard(lock_);
    ++unanswered_;
  }

  void answer(std::string_view id, const Answer& answer) {
    answer ? line("id", id, "ok", *answer) : line("id", id, "error", answer.error().json);
    const std::scoped_lock guard(lock_);
    --unanswered_;
    advanced_.notify_all();
  }

  /// For as long as answers or progress keep coming.
  void wait_for_answers() {
    std::unique_lock guard(lock_);
    while (unanswered_ > 0) {
      if (advanced_.wait_for(guard, kExitPatience) == std::cv_status::timeout) return;
    }
  }

 private:
  void line(std::string_view key, std::string_view value, std::string_view body_key, std::string_view body) {
    const std::scoped_lock guard(lock_);
    std::cout << "{\"" << key << "\":" << value << ",\"" << body_key << "\":" << body << "}\n" << std::flush;
  }

  std::mutex lock_;
  std::condition_variable advanced_;
  std::size_t unanswered_ = 0;
};

/// What a line that is not valid as a whole says before its arguments, which callers write last.
Request heading_of(std::string_view line) {
  const std::string heading(line.substr(0, line.find("\"args\"")));
  return json::parse<Request>(heading + "\"args\":{}}").value_or(Request{});
}

void serve(std::string_view line, const Dispatcher& dispatcher, Output& output) {
  output.expect_answer();
  auto request = json::parse<Request>(line);
  if (!request) {
    const Request heading = heading_of(line);
    return output.answer(heading.id.json, invalid_argument(heading.command, "args", request.error().text));
  }
  const std::string id = request->id.json;
  dispatcher.invoke_handler({
      .window = std::move(request->window),
      .command = std::move(request->command),
      .arguments = std::move(request->args.json),
      .answer = [&output, id](const Answer& answer) { output.answer(id, answer); },
      .progress = [&output, id](std::string_view, const std::string& message) { output.progress(id, message); },
  });
}

int drive(const std::filesystem::path& profile) {
  auto tls_config = net::build_tls_client_config();
  if (!tls_config) {
    fmt::print(stderr, "velmor-drive: {}\n", tls_config.error());
    return 1;
  }
  Output output;
  Journal journal(profile / "logs");
  HeadlessDesktop desktop(profile / "downloads", std::bind_front(&Output::event, &output));
  MemorySecretStore secrets;
  Engine engine({profile / "data", journal, desktop, secrets, *std::move(tls_config)});
  const Dispatcher dispatcher(engine);

  for (std::string line; std::getline(std::cin, line);) {
    if (!trim(line).empty()) serve(line, dispatcher, output);
  }
  output.wait_for_answers();
  return 0;
}

}  // namespace
}  // namespace velmor

int main(int count, char** arguments) {
  if (count != 2) {
    fmt::print(stderr, "usage: velmor-drive PROFILE\n");
    return 2;
  }
  (void)std::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);  // Tied, each read would flush the output behind its lock's back.
  return velmor::drive(std::span(arguments, 2)[1]);
}
