#include <fmt/core.h>

#include "commands/permissions.hpp"
#include "support/matchers.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

using testing::EndsWith;
using testing::StartsWith;

TEST(Dispatcher, RefusesACommandToAWindowThatIsNotEntitledToIt) {
  TestProgram program;
  const std::vector<std::pair<std::string, std::string>> refused{
      {"compose-17-1", "engine_status"}, {"main", "app_quit_cancel"}, {"compose", "accounts_list"},
      {"main2", "accounts_list"},        {"main", "Engine_status"},   {"main", "plugin:window|destroy"}};
  for (const auto& [window, command] : refused) {
    EXPECT_THAT(program.call(command, {}, {window}),
                FailsWith("", fmt::format("Command {} not allowed by ACL", command)));
  }
  EXPECT_THAT(program.call("accounts_list", {}, {"compose-17-1"}), SucceedsWith(Json::array()));
  EXPECT_EQ(program.ok("engine_status"), (Json{{"version", "1.0.1"}, {"accounts", 0}}));
}

TEST(Dispatcher, NamesTheFirstArgumentThatDoesNotDecodeAndRunsNothing) {
  TestProgram program;
  const std::string invalid = "invalid args `{}` for command `journal_write`: {}";
  const std::vector<std::array<std::string, 3>> cases{
      {R"({"level":"info"})", "scope", "command journal_write missing required key scope"},
      {R"({"level":7,"scope":null})", "level", "invalid type: integer `7`, expected a string"},
      {"[]", "level", "command journal_write missing required key level"},
      {R"({"level":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}", "args",
       "recursion limit exceeded"},
  };
  for (const auto& [arguments, key, reason] : cases) {
    EXPECT_THAT(program.start_raw("journal_write", arguments).get(),
                FailsWith("", fmt::format(fmt::runtime(invalid), key, reason)));
  }
  for (const char* malformed : {"", "{", "{\"level\":\"\xFF\"}", R"({"level":"\ud800"})"}) {
    EXPECT_THAT(program.start_raw("journal_write", malformed).get(), FailsWith("", StartsWith("invalid args `args`")));
  }
  EXPECT_FALSE(std::filesystem::exists(program.journal_file()));
}

TEST(ShellCommands, JournalAnUnknownLevelAsAWarningOnOneLine) {
  TestProgram program;
  program.ok("journal_write", {{"level", "INFO"}, {"scope", "fenêtre"}, {"message", "a\r\nb"}});
  EXPECT_THAT(read_file(program.journal_file()), EndsWith(" warn [fenêtre] ab\n"));
}

TEST(ShellCommands, KeepValidTitleBarColoursAsTheyCame) {
  TestProgram program;
  for (const char* colour : {"b8e986", "#b8e98", "#b8e9866", " #b8e98", "#+8e986", "#-8e986"}) {
    EXPECT_THAT(program.call("window_chrome_set", {{"caption", "#000000"}, {"text", colour}}),
                FailsWith("invalid_configuration", "Couleur invalide."));
  }
  program.ok("window_chrome_set", {{"caption", "#B8E986"}, {"text", "#17231b"}});
  EXPECT_EQ(read_file(program.data() / "window-chrome.json"), R"({"caption":"#B8E986","text":"#17231b"})");
}

}  // namespace
}  // namespace velmor::test
