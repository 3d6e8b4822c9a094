#include "support/imap_client.hpp"
#include "support/imap_relay.hpp"
#include "support/matchers.hpp"
#include "support/rule_samples.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

/// The connection is cut before, then after, each command of an operation in turn.
class Cut : public testing::Test {
 protected:
  using Fate = ImapRelay::Fate;

  explicit Cut(const char* port = "IMAP_TLS_PORT") : other(servers, Servers::kUser, port), relay(servers, port) {}

  /// Runs `trial` once to count the commands of the operation that it passes to `cutting`, then twice for each.
  void at_each_step(const std::function<void(const std::string& subject)>& trial) {
    trial("m0");
    const std::vector<std::string> commands = sent_;
    ASSERT_THAT(commands, testing::Contains(testing::ContainsRegex("UID (MOVE|COPY)")));
    for (step_ = 1; step_ <= commands.size() && !HasFailure(); ++step_) {
      for (const Fate fate : {Fate::CutBefore, Fate::CutAfter}) {
        SCOPED_TRACE(
            fmt::format("{} {}, {}", fate == Fate::CutBefore ? "before" : "after", step_, commands[step_ - 1]));
        fate_ = fate;
        trial(fmt::format("m{}-{}", step_, std::to_underlying(fate)));
      }
    }
  }

  /// The server stays down from the cut to the operation's end.
  auto cutting(const auto& operation) {
    program.ok("mail_folders", {{"accountId", account}});
    relay.take_commands();
    relay.on_command([step = step_, fate = fate_, seen = std::size_t{0}](const std::string&) mutable {
      if (step == 0 || ++seen < step) return Fate::Pass;
      return seen == step ? fate : Fate::CutBefore;
    });
    auto outcome = operation();
    relay.on_command({});
    sent_ = relay.take_commands();
    return outcome;
  }

  [[nodiscard]] bool is_cut() const { return step_ > 0; }

  std::vector<std::uint32_t> find(const std::string& folder, const std::string& subject) {
    return other.search(folder, fmt::format("UNDELETED HEADER Message-ID <{}@exemple.fr>", subject));
  }

  void expect_archived(const std::string& subject, int copies = 1) {
    EXPECT_THAT(find("INBOX", subject), IsEmpty());
    EXPECT_THAT(find("Archive", subject), SizeIs(copies));
  }

  Servers servers{{"--only", "mail", "--mdbox"}};
  ImapClient other;
  ImapRelay relay;
  TestProgram program;
  const std::string account = program.seed_account(relay.account());

 private:
  std::size_t step_ = 0;
  Fate fate_ = Fate::Pass;
  std::vector<std::string> sent_;
};

/// On a server with MOVE, and on one with only COPY, STORE and EXPUNGE.
class CutMove : public Cut, public testing::WithParamInterface<const char*> {
 protected:
  CutMove() : Cut(GetParam()) {}

  const bool copies_then_deletes = std::string_view(GetParam()).contains("BASIC");
};

TEST_P(CutMove, FailsLosesNothingAndCanBeAskedAgain) {
  at_each_step([&](const std::string& subject) {
    other.append("INBOX", {mail(subject)});
    const Json arguments{{"accountId", account},
                         {"folder", "INBOX"},
                         {"uids", find("INBOX", subject)},
                         {"target", {{"role", "archive"}}}};
    const auto move = [&] { return program.call("mail_move", arguments); };

    const Reply cut = cutting(move);
    EXPECT_EQ(cut ? "" : cut.error().code.value, is_cut() ? "network" : "");
    // Between the copy and the deletion, the message is in both folders rather than in neither.
    const bool in_both = copies_then_deletes && !find("Archive", subject).empty() && !find("INBOX", subject).empty();
    EXPECT_THAT(move().value()["failed"], IsEmpty());
    expect_archived(subject, in_both ? 2 : 1);
    // A message left marked as deleted would change the commands of the next move.
    other.command("SELECT INBOX");
    other.command("EXPUNGE");
  });
}

INSTANTIATE_TEST_SUITE_P(EachServer, CutMove, testing::Values("IMAP_TLS_PORT", "IMAP_BASIC_TLS_PORT"));

class CutRuleJob : public Cut {
 protected:
  /// The job once it has stopped working.
  Json settled_job() {
    return program.wait_for_event("rule-job-changed",
                                  [](const Json& job) { return job["phase"] == "ready" || job["phase"] == "done"; });
  }

  /// The errors of the scan and of the apply.
  Json run_job() {
    program.ok("rules_job_start", {{"ruleId", "r"}});
    const Json scanned = settled_job();
    if (scanned["executable"] == 0) {
      const Json plans = program.ok("rules_job_plans");
      return plans.empty() ? scanned["errors"] : plans[0]["errors"];
    }
    program.ok("rules_job_apply", {{"jobId", scanned["jobId"]}});
    const Json report = settled_job()["reports"].at(0);
    program.wait_for_event("mail-changed");
    return report["errors"];
  }
};

TEST_F(CutRuleJob, TellsOfWhatItLeftUndoneAndTheNextOneDoesIt) {
  const Json disabled =
      rule("r", when("body", "isNotEmpty"), {action("addFlag"), action("archive")}, {{"enabled", false}});
  program.ok("rules_save", {{"rules", Json::array({disabled})}});

  at_each_step([&](const std::string& subject) {
    other.append("INBOX", {mail(subject)});
    const Json errors = cutting([&] { return run_job(); });
    EXPECT_TRUE(!errors.empty() || find("INBOX", subject).empty());
    EXPECT_THAT(run_job(), IsEmpty());
    expect_archived(subject);
    EXPECT_THAT(other.search("Archive", "UNFLAGGED"), IsEmpty());
  });
}

}  // namespace
}  // namespace velmor::test
