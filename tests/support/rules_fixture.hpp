#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/imap_client.hpp"
#include "support/imap_relay.hpp"
#include "support/matchers.hpp"
#include "support/rule_samples.hpp"
#include "support/test_program.hpp"

namespace velmor::test {

/// The program with one account on Dovecot, reached through a relay, and another client on the same mailbox.
class RulesFixture : public testing::Test {
 protected:
  using Fate = ImapRelay::Fate;
  using Uids = std::vector<std::uint32_t>;

  void save(const std::vector<Json>& rules) { program.ok("rules_save", {{"rules", rules}}); }
  Reply run() { return program.call("rules_run", {{"accountId", account}}); }

  /// Does something when the program sends its `nth` command, from now on, that contains the text.
  void at_command(std::string text, int nth, std::function<void()> deed, Fate fate = Fate::Pass) {
    relay.on_command([=](const std::string& command) mutable {
      if (!command.contains(text) || --nth != 0) return Fate::Pass;
      deed();
      return fate;
    });
  }

  /// Cuts the connection at the `nth` command from now on that contains the text, and every later one, retries too.
  void go_down_at(std::string text, int nth, Fate fate = Fate::CutBefore) {
    relay.on_command([=](const std::string& command) mutable {
      if (nth == 0) return Fate::CutBefore;
      return command.contains(text) && --nth == 0 ? fate : Fate::Pass;
    });
  }

  void come_back() { relay.on_command({}); }

  /// How far the program's clocks are ahead. They start behind, since a server dates mail to the second and a rule
  /// spares what is dated before it was enabled.
  std::atomic<std::chrono::seconds> shift{-std::chrono::minutes(1)};

  Servers servers{{"--only", "mail", "--mdbox"}};
  ImapClient other{servers};
  ImapRelay relay{servers};
  TestProgram program{{.clocks = {.wall = [this] { return std::chrono::system_clock::now() + shift.load(); },
                                  .steady = [this] { return std::chrono::steady_clock::now() + shift.load(); }}}};
  const std::string account = program.seed_account(relay.account());
};

}  // namespace velmor::test
