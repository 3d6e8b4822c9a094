// Calls as a page makes them, through the real permission check and dispatcher, on a profile of their own. Each line
// of the input is one call: the command's name, a space, and its arguments as JSON text.
//
// The process leaves the machine's network first, so that a call that names a server fails at once. Where it cannot,
// the calls that name their own server are not made.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <sched.h>
#include <stdlib.h>

#include "base/json_document.hpp"
#include "base/text.hpp"
#include "commands/dispatcher.hpp"
#include "commands/permissions.hpp"
#include "drive/headless_desktop.hpp"
#include "drive/memory_secret_store.hpp"
#include "engine/engine.hpp"
#include "engine/journal.hpp"
#include "net/tls_config.hpp"

namespace {

using namespace velmor;

constexpr std::size_t kMaxCalls = 4;
constexpr auto kNamingTheirServer =
    std::to_array<std::string_view>({"account_add", "account_update", "account_test_imap", "account_test_smtp"});

[[noreturn]] void stop(std::string_view why) {
  fmt::print(stderr, "{}\n", why);
  std::abort();
}

struct Program {
  explicit Program(const std::filesystem::path& profile)
      : journal(profile / "logs"),
        desktop(profile / "downloads", [](std::string_view, const std::string&) {}),
        engine({profile / "data", journal, desktop, secrets, tls()}),
        dispatcher(engine) {}

  static net::TlsConfig tls() {
    auto config = net::build_tls_client_config();
    if (!config) stop(config.error());
    return *std::move(config);
  }

  Journal journal;
  HeadlessDesktop desktop;
  MemorySecretStore secrets;
  Engine engine;
  Dispatcher dispatcher;
};

bool is_offline = false;
Program* program = nullptr;

std::filesystem::path make_profile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmor-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) stop("No temporary folder.");
  std::filesystem::path profile = pattern;
  static const std::filesystem::path removed = profile;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(removed, ignored);
  });
  return profile;
}

void call(std::string_view command, std::string_view arguments) {
  if (!is_offline && std::ranges::count(kNamingTheirServer, command) != 0) return;
  const std::string window(is_allowed(kMainWindowLabel, command) ? kMainWindowLabel : "compose-1");
  auto answered = std::make_shared<std::promise<Answer>>();
  auto answer = answered->get_future();
  program->dispatcher.invoke_handler({
      .window = window,
      .command = std::string(command),
      .arguments = std::string(arguments),
      .answer = [answered](Answer outcome) { answered->set_value(std::move(outcome)); },
      .progress =
          [](std::string_view, const std::string& message) {
            if (!json::Document::parse(message)) stop(fmt::format("A progress message is no JSON: {}", message));
          },
  });
  const Answer outcome = answer.get();
  const std::string& text = outcome ? *outcome : outcome.error().json;
  if (!json::Document::parse(text)) stop(fmt::format("The answer to {} is no JSON: {}", command, text));
}

}  // namespace

// A look-up of a server's name runs on a thread that may still be ending, inside the C library, when the leak check
// looks: what the library then holds for the thread is not yet freed, nor reachable any more.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming): the sanitizer's own name.
extern "C" const char* __lsan_default_suppressions() { return "leak:__res_context_send\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  is_offline = unshare(CLONE_NEWNET) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0;
  if (!is_offline) fmt::print(stderr, "Left on the network: the calls that name a server are not made.\n");
  program = new Program(make_profile());  // NOLINT(cppcoreguidelines-owning-memory): it lives until the exit.
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t count = 0;
  for (const auto line : split({reinterpret_cast<const char*>(data), size}, "\n")) {
    if (++count > kMaxCalls) break;
    const auto space = line.find(' ');
    if (space == std::string_view::npos) continue;
    call(line.substr(0, space), line.substr(space + 1));
  }
  return 0;
}
