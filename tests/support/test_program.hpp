#pragma once

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/dispatcher.hpp"
#include "drive/headless_desktop.hpp"
#include "drive/memory_secret_store.hpp"
#include "engine/engine.hpp"
#include "support/temp_dir.hpp"

namespace velmor::test {

/// Tests read answers with a parser that is not the program's.
using Json = nlohmann::json;

/// A record of the program, as the interface would send it.
Json as_json(const auto& record) { return Json::parse(json::write(record)); }

/// A command's failure. One that came as a plain text has an empty code.
struct Failure {
  struct Code {
    std::string value;
    [[nodiscard]] std::string_view text() const { return value; }
  };

  Code code;
  std::string message;

  friend void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.code.value << ": " << failure.message;
  }
};

using Reply = Result<Json, Failure>;

/// From the error as the program writes it.
Reply failed_reply(const Json& error);
/// Throws when the command has failed.
Json result_of(const std::string& command, Reply reply);
/// The main window when it may call the command, else "compose-1".
std::string window_for(std::string_view command);

struct CallOptions {
  /// By default `window_for` the command.
  std::string window{};
  /// Called on the command's thread, before the command goes on.
  std::function<void(const Json&)> on_progress{};
};

struct ProgramOptions {
  Clocks clocks{};
  /// In place of the headless desktop, whose events `wait_for_event` sees, and of the passwords in memory.
  platform::Desktop* desktop = nullptr;
  platform::SecretStore* secrets = nullptr;
};

/// The whole core in this process, on a profile of its own, trusting the test servers. Calls pass the real permission
/// check and dispatcher.
class TestProgram {
 public:
  explicit TestProgram(ProgramOptions options = {});

  Reply call(const std::string& command, const Json& arguments = Json::object(), CallOptions options = {});
  /// The same without waiting, for calls that overlap.
  std::future<Reply> start(const std::string& command, const Json& arguments = Json::object(),
                           CallOptions options = {});
  /// With arguments that need not be JSON.
  std::future<Reply> start_raw(const std::string& command, std::string arguments, CallOptions options = {});
  /// The result of a call that must succeed; throws when it fails.
  Json ok(const std::string& command, const Json& arguments = Json::object(), CallOptions options = {});

  /// Stores an account and its password without contacting its server. Ids are "acc-1", "acc-2" and so on.
  std::string seed_account(const NewAccount& account, std::string_view password = "secret");

  /// The payloads of that event so far.
  std::vector<Json> events(std::string_view name);
  /// The next payload of that event that `accepts` and that no earlier wait has passed. Throws when none comes.
  Json wait_for_event(const std::string& name, const std::function<bool(const Json&)>& accepts = {});

  /// Ends the engine and starts another on the same files and passwords.
  void restart();

  Engine& engine() { return *engine_; }
  [[nodiscard]] std::filesystem::path data() const { return profile_ / "data"; }
  [[nodiscard]] std::filesystem::path downloads() const { return profile_ / "downloads"; }
  [[nodiscard]] std::filesystem::path journal_file() const { return profile_ / "logs/velmor.log"; }

 private:
  struct Received {
    std::vector<Json> payloads;
    std::size_t passed = 0;
  };

  void record_event(std::string_view name, const std::string& payload);

  const ProgramOptions options_;
  const TempDir profile_;
  std::mutex events_lock_;
  std::condition_variable event_arrived_;
  std::map<std::string, Received> events_;
  Journal journal_;
  HeadlessDesktop desktop_;
  MemorySecretStore secrets_;
  std::optional<Engine> engine_;
  std::optional<Dispatcher> dispatcher_;
};

}  // namespace velmor::test
