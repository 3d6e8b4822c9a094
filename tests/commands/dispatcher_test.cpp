/*
 * Sends commands as a page would, from a named window with JSON arguments, and checks the gates in
 * turn: whether the window may use the command, whether the arguments decode, and what the command
 * itself answers. The error tells how far a call got: a refusal or an argument that does not
 * decode has an empty code, while a code such as not_found comes from the command.
 */
#include <set>

#include <fmt/core.h>

#include "commands/permission_table.hpp"
#include "commands/permissions.hpp"
#include "support/matchers.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

using testing::EndsWith;
using testing::SizeIs;
using testing::StartsWith;
using testing::UnorderedElementsAre;

/// Whether the call gets past the permission check and finds its command, even if its arguments are then refused.
bool reaches(TestProgram& program, const std::string& window, const std::string& command) {
  const Reply reply = program.call(command, Json::object(), {window});
  // A refusal begins with "Command ", with a capital. A failed decode begins with "invalid args"
  // and so counts as reached, which lets each command be tried with an empty object.
  return reply || !reply.error().message.starts_with("Command ");
}

TEST(Dispatcher, AnswersEveryCommandFromExactlyItsWindows) {
  // A set, so that a command listed in two tables is tried once. Names starting with "plugin:" are
  // then taken out and are not among the 63 counted below.
  std::set<std::string> commands(kMainWindowCommands.begin(), kMainWindowCommands.end());
  commands.insert(kComposeWindowCommands.begin(), kComposeWindowCommands.end());
  commands.insert(kSharedCommands.begin(), kSharedCommands.end());
  std::erase_if(commands, [](const std::string& command) { return command.starts_with("plugin:"); });

  TestProgram program;
  std::map<std::string, std::vector<std::string>> by_windows;
  for (const std::string& command : commands) {
    std::string windows;
    // The labels "compose" and "main2" resemble real ones but must get nothing. Since 49 + 8 + 6 =
    // 63, no command is left over for a group that names them.
    for (const char* window : {"main", "compose-17-1", "compose", "main2"}) {
      if (reaches(program, window, command)) windows += fmt::format("[{}]", window);
    }
    by_windows[windows].push_back(command);
  }

  EXPECT_THAT(commands, SizeIs(63));
  EXPECT_THAT(by_windows["[main]"], SizeIs(49));
  EXPECT_THAT(by_windows["[compose-17-1]"],
              UnorderedElementsAre("app_quit_cancel", "contacts_local", "contacts_refresh", "draft_attachment_get",
                                   "draft_attachment_put", "draft_discard", "draft_load", "draft_save"));
  EXPECT_THAT(by_windows["[main][compose-17-1]"],
              UnorderedElementsAre("accounts_list", "draft_delete", "journal_write", "mail_message", "mail_send",
                                   "window_chrome_set"));
}

TEST(Dispatcher, RefusesACommandToAWindowThatIsNotEntitledToIt) {
  TestProgram program;
  // Names are compared with their case: the main window may use engine_status but not
  // Engine_status.
  const std::vector<std::pair<std::string, std::string>> refused{
      {"compose-17-1", "engine_status"}, {"main", "Engine_status"}, {"main", "plugin:window|destroy"}};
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
  // Each case holds the raw text, the key blamed and the reason. The level is decoded before the
  // scope, so the second case stops at 7 and does not complain of the null. A list has no keys,
  // hence the missing level. The nesting of 100,000 defeats the parsing of the whole text, so the
  // error names args instead of one argument.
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
  // The last two look like JSON but hold invalid text: a raw byte \xFF, and an escape for half of
  // a surrogate pair.
  for (const char* malformed : {"", "{", "{\"level\":\"\xFF\"}", R"({"level":"\ud800"})"}) {
    EXPECT_THAT(program.start_raw("journal_write", malformed).get(), FailsWith("", StartsWith("invalid args `args`")));
  }
  // The file would exist if one of the calls above had written its entry.
  EXPECT_FALSE(std::filesystem::exists(program.journal_file()));

  // An empty display name is no decoding error, so the first complaint is the absent imap.
  const Json account{{"id", "acc-9"}, {"displayName", ""}, {"email", "a@b.fr"}};
  EXPECT_THAT(program.call("account_add", {{"account", account}, {"password", "x"}}),
              FailsWith("", "invalid args `account` for command `account_add`: missing field `imap`"));
}

TEST(Dispatcher, ReadsTheSecondFormOfTheArgumentsThatHaveOne) {
  TestProgram program;
  const auto set_flag = [&](const Json& flag) {
    return program.call("mail_set_flag",
                        {{"accountId", "none"}, {"folder", "INBOX"}, {"uid", 1}, {"flag", flag}, {"value", true}});
  };
  // A variant may also come as an object with null under its name. The code not_found shows that
  // the flag decoded and the account was then looked up; true in place of null is refused.
  EXPECT_THAT(set_flag({{"flagged", nullptr}}), FailsWith("not_found"));
  EXPECT_THAT(set_flag({{"flagged", true}}), FailsWith("", StartsWith("invalid args `flag`")));
  EXPECT_THAT(program.call("mail_watch_configure", {{"mode", {{"manual", nullptr}}}}), Succeeds());
  // Settings may come as a list in field order. The complaint about the empty host is the
  // command's own, so the four values did decode; a fifth is one too many.
  EXPECT_THAT(program.call("account_test_imap", {{"imap", {"", 993, "tls", "anne"}}, {"password", "secret"}}),
              FailsWith("invalid_configuration", "Adresse du serveur IMAP invalide."));
  EXPECT_THAT(program.call("account_test_imap", {{"imap", {"", 993, "tls", "anne", 0}}}),
              FailsWith("", EndsWith("invalid length 5, expected fewer elements in array")));
}

TEST(ShellCommands, JournalAnUnknownLevelAsAWarningOnOneLine) {
  TestProgram program;
  // Levels are matched with their case, so INFO is unknown and becomes warn. Dropping \r and \n
  // keeps a message from starting a second line in the journal.
  program.ok("journal_write", {{"level", "INFO"}, {"scope", "fenêtre"}, {"message", "a\r\nb"}});
  EXPECT_THAT(read_file(program.journal_file()), EndsWith(" warn [fenêtre] ab\n"));
}

TEST(ShellCommands, KeepValidTitleBarColoursAsTheyCame) {
  TestProgram program;
  // The last two have the right length but contain a sign, which a number parser could accept
  // before hexadecimal digits.
  for (const char* colour : {"b8e986", "#b8e98", "#b8e9866", " #b8e98", "#+8e986", "#-8e986"}) {
    EXPECT_THAT(program.call("window_chrome_set", {{"caption", "#000000"}, {"text", colour}}),
                FailsWith("invalid_configuration", "Couleur invalide."));
  }
  program.ok("window_chrome_set", {{"caption", "#B8E986"}, {"text", "#17231b"}});
  // The capitals of #B8E986 survive: a colour is checked but not normalised.
  EXPECT_EQ(read_file(program.data() / "window-chrome.json"), R"({"caption":"#B8E986","text":"#17231b"})");
}

}  // namespace
}  // namespace velmor::test
