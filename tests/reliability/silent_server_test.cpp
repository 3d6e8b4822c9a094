/*
 * Runs the program beside a server that falls silent once its account is added, and checks that
 * neither the exit nor the other accounts suffer. OneSilentAccount starts the program and adds
 * that account; ThreeAccounts adds two live mailboxes, whose clients bring mail in and read back
 * what the program did with it. A round has to end with empty mailboxes, since the counts of the
 * next assume them. The program is declared after the silent server, so it is destroyed first.
 */
#include <chrono>
#include <fstream>
#include <latch>
#include <thread>

#include "reliability/run_size.hpp"
#include "support/driver.hpp"
#include "support/imap_client.hpp"
#include "support/imap_script.hpp"
#include "support/matchers.hpp"
#include "support/rule_samples.hpp"

namespace velmor::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::SizeIs;

/// Well under the 20 seconds for which the program waits for a greeting.
constexpr auto kPrompt = 10s;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerHoldsMemory = true;
#else
constexpr bool kSanitizerHoldsMemory = false;
#endif

/// For what another process does without telling anyone.
bool comes_true(const std::function<bool()>& holds) {
  // Asks at once, then every 20 milliseconds. The deadline is looked at only between two
  // questions, so a slow one may outlast the minute.
  for (const auto deadline = Clock::now() + 60s; Clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
    if (holds()) return true;
  }
  return false;
}

/// Lets its account be added. From then on connections are established, and never hear a byte.
class SilentServer {
 public:
  // The body runs before the members are destroyed, so a script blocked on ending_ is released
  // before server_ goes.
  ~SilentServer() { ending_.count_down(); }

  [[nodiscard]] NewAccount account() const {
    NewAccount account = scripted_account(server_);
    // SMTP and CardDAV lead to the scripted port too, so sending and refreshing contacts meet the
    // same silence.
    account.smtp = SmtpSettings{.host = "127.0.0.1", .port = server_.port()};
    account.carddav = {.enabled = true, .base_url = fmt::format("https://127.0.0.1:{}/", server_.port())};
    return account;
  }

 private:
  std::latch ending_{1};
  ScriptedServer server_{logs_in(), answers("LOGOUT"), [this](Peer&) { ending_.wait(); }};
};

/// What a process holds.
struct Usage {
  explicit Usage(int process) {
    const std::filesystem::path folder = fmt::format("/proc/{}", process);
    threads = std::ranges::distance(std::filesystem::directory_iterator(folder / "task"));
    descriptors = std::ranges::distance(std::filesystem::directory_iterator(folder / "fd"));
    std::ifstream status(folder / "status");
    for (std::string word; status >> word && word != "RssAnon:";) {
    }
    // The loop stops just past the label, so this reads its number, in kilobytes. Without the
    // label the stream has failed, and the count stays 0.
    status >> kilobytes;
  }

  std::ptrdiff_t threads = 0;
  std::ptrdiff_t descriptors = 0;
  std::ptrdiff_t kilobytes = 0;
};

class OneSilentAccount : public testing::Test {
 protected:
  std::future<Reply> list_silent_folders() { return program.start("mail_folders", {{"accountId", silent_id}}); }

  SilentServer silent;
  const TempDir profile;
  Driver program{profile.path()};
  const std::string silent_id = program.add_account(silent.account());
};

TEST_F(OneSilentAccount, DoesNotHoldTheExit) {
  // Four calls are under way when the input closes. The exit may take 10 seconds at most, so it
  // cannot sit out the wait for a greeting.
  std::array calls{
      list_silent_folders(), list_silent_folders(), program.start("contacts_refresh", {{"accountId", silent_id}}),
      program.start("mail_send", {{"accountId", silent_id}, {"message", {{"sendId", "s"}, {"to", {"b@x.fr"}}}}})};

  const auto start = Clock::now();
  EXPECT_EQ(program.quit(), 0);
  EXPECT_LT(Clock::now() - start, kPrompt);
  EXPECT_THAT(calls[0].get(), FailsWith("network"));
  EXPECT_THAT(calls[1].get(), FailsWith("network"));
  // value() throws on a failed reply, which is what Driver gives for a call left unanswered at the
  // end. The program must therefore have answered this one before it went.
  EXPECT_EQ(calls[2].get().value()["refreshed"], false);
  EXPECT_THAT(calls[3].get(), FailsWith("network"));
}

/// Beside the silent account, one downloads its history while a rule job sorts the other's inbox.
class ThreeAccounts : public OneSilentAccount {
 protected:
  /// With the arrivals, under the thousand messages that one automatic run takes.
  static constexpr int kHistory = 800;
  static constexpr int kBacklog = 100;
  static constexpr int kArrivals = 5;

  ThreeAccounts() {
    // Written as stored, since a saved rule spares what is dated before it, and the server dates to the second.
    const Json backlog = rule("backlog", subject_has("old"), {action("archive")},
                              {{"enabled", false}, {"accounts", Json::array({sorter_id})}});
    // The program is already running, but the file is in place before this fixture sends its first
    // command about rules.
    write_file(profile / "data/rules.json",
               Json::array({backlog, rule("arrivals", subject_has("new"), {action("addFlag")})}).dump());
    for (const auto& id : {reader_id, sorter_id}) program.ok("rules_run", {{"accountId", id}});
    // Two and not three, because the silent account hears no greeting and cannot get as far as
    // idling.
    EXPECT_TRUE(
        comes_true([&] { return std::ranges::count(column(program.ok("mail_watch_status"), "method"), "idle") == 2; }));
  }

  void work_one_round(int round) {
    reader.append("INBOX", mails("history", kHistory));
    sorter.append("INBOX", mails(fmt::format("old{}", round), kBacklog));
    expect_prompt_answers();
    const Json job = program.ok("rules_job_start", {{"ruleId", "backlog"}});
    ASSERT_TRUE(comes_true([&] { return program.ok("rules_job_status")["phase"] == "ready"; }));

    // Started before the job is applied, so that the download, the moves and the arrivals can
    // overlap.
    auto history =
        program.start("mail_history", {{"accountId", reader_id}, {"folder", "INBOX"}, {"job", "h"}, {"onProgress", 0}});
    program.ok("rules_job_apply", {{"jobId", job["jobId"]}});
    for (int arrival = 0; arrival < kArrivals; ++arrival) deliver(fmt::format("new{}-{}", round, arrival));

    EXPECT_GE(history.get().value()["known"], kHistory);
    ASSERT_TRUE(comes_true([&] { return program.ok("rules_job_status")["phase"] == "done"; }));
    EXPECT_THAT(sorter.search("Archive"), SizeIs(kBacklog));
    // Only its watcher tells the program of an arrival.
    for (ImapClient* user : {&reader, &sorter}) {
      EXPECT_TRUE(comes_true([&] { return user->search("INBOX", "FLAGGED").size() == kArrivals; }));
    }
    // 800 + 5 = 805 messages, though refresh asks with a limit of 200: the limit does not cap the
    // list that comes back.
    EXPECT_THAT(refresh(reader_id), SizeIs(kHistory + kArrivals));
    // 100 + 5 messages came in and the job moved 100 away, which leaves 5.
    EXPECT_THAT(refresh(sorter_id), SizeIs(kArrivals));
  }

  void deliver(const std::string& subject) {
    for (ImapClient* user : {&reader, &sorter}) user->append("INBOX", {mail(subject)});
    expect_prompt_answers();
  }

  void expect_prompt_answers() {
    const auto start = Clock::now();
    for (const auto& id : {reader_id, sorter_id}) program.ok("mail_folders", {{"accountId", id}});
    EXPECT_LT(Clock::now() - start, kPrompt);
  }

  Json refresh(const std::string& id) {
    return program.ok("mail_messages", {{"accountId", id}, {"folder", "INBOX"}, {"limit", 200}})["messages"];
  }

  // Without this the Archive would hold 200 messages after the second round, where work_one_round
  // expects 100. The refreshes show the program the empty folders before new mail comes.
  void empty_mailboxes() {
    for (const auto& [user, folder] : {std::pair{&reader, "INBOX"}, {&sorter, "INBOX"}, {&sorter, "Archive"}}) {
      user->command(fmt::format("SELECT {}", folder));
      user->command(R"(STORE 1:* +FLAGS.SILENT (\Deleted))");
      user->command("EXPUNGE");
    }
    for (const auto& id : {reader_id, sorter_id}) EXPECT_THAT(refresh(id), SizeIs(0));
  }

  Servers servers{{"--only", "mail", "--mdbox"}};
  ImapClient reader{servers};
  ImapClient sorter{servers, Servers::kOtherUser};
  const std::string reader_id = program.add_account(servers.account());
  const std::string sorter_id = program.add_account(servers.account(SecurityMode::Tls, Servers::kOtherUser));
};

TEST_F(ThreeAccounts, TheOthersKeepWorkingAndNothingPilesUp) {
  const int rounds = run_size("VELMOR_SOAK_ROUNDS", 2);
  std::future<Reply> silent_call = list_silent_folders();
  const Usage at_rest(program.id());
  // The first half of the rounds sets this peak: round 1 of 2, or rounds 1 to 5 of 10.
  std::ptrdiff_t warm_kilobytes = 0;

  // An ASSERT in work_one_round leaves only that function, so the loop itself has to look for
  // failures.
  for (int round = 1; round <= rounds && !HasFailure(); ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    if (silent_call.wait_for(0s) == std::future_status::ready) {
      // The next call starts before the old reply is read, so the silent account is kept busy from
      // round to round.
      EXPECT_THAT(std::exchange(silent_call, list_silent_folders()).get(), FailsWith("timeout"));
    }
    work_one_round(round);
    empty_mailboxes();
    // The allocator keeps a varying part of what was freed: only growth past its earlier peak tells of a leak.
    if (round <= rounds / 2) warm_kilobytes = std::max(warm_kilobytes, Usage(program.id()).kilobytes);
  }

  // The main thread, three watchers, the silent call, and the thread sanitizer's own.
  constexpr int kThreads = kSanitizerHoldsMemory ? 6 : 5;
  (void)comes_true([&] { return Usage(program.id()).threads <= kThreads; });
  // The result of the wait is dropped: if the threads do not settle, the check below prints how
  // many there are.
  const Usage after(program.id());
  EXPECT_LE(after.threads, kThreads);
  // The silent account's watcher and call may each have been between two connections.
  EXPECT_LE(after.descriptors, at_rest.descriptors + 2);
  EXPECT_TRUE(kSanitizerHoldsMemory || after.kilobytes < warm_kilobytes + 8 * 1024);
  fmt::print(
      "threads {} then {}; descriptors {} then {}; kilobytes {} at first, {} at most until half-way, {} at the end\n",
      at_rest.threads, after.threads, at_rest.descriptors, after.descriptors, at_rest.kilobytes, warm_kilobytes,
      after.kilobytes);
  EXPECT_EQ(program.quit(), 0);
}

}  // namespace
}  // namespace velmor::test
