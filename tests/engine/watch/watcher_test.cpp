/*
 * Runs mail watchers against a scripted IMAP server and against a real Dovecot, and checks what
 * news they tell, how long they wait between attempts and what status they show. The scripted
 * tests write the server's side of the conversation as a list of steps, and Watched takes one
 * watcher through it with a wait that returns at once, so that its log of news and delays can be
 * compared as a whole. The Dovecot tests mostly go through the program's commands and events, with
 * real time passing, and change the mailbox from a second client. In both, the objects that the
 * callbacks refer to are declared before the watcher, which is therefore destroyed first.
 */
#include <future>
#include <semaphore>

#include "engine/mail_changed.hpp"
#include "engine/watch/account_watcher.hpp"
#include "support/certificates.hpp"
#include "support/imap_script.hpp"
#include "support/mailbox_test.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// The capabilities decide how a watcher in Auto mode goes on: with IDLE among them the scripts
// expect EXAMINE and IDLE, without it STATUS polls.
Step connects(const std::string& capabilities) {
  return plays({logs_in(), answers("CAPABILITY", {"* CAPABILITY " + capabilities})});
}

// The "+" line is the continuation by which a server accepts IDLE; from then on it may send
// untagged lines until the client says DONE.
Step idles() { return plays({hears_command("IDLE"), says("+ idling")}); }
// DONE carries no tag of its own. The tagged answer that follows completes the earlier IDLE
// command.
Step ends_idle() { return plays({hears("DONE"), says("$tag OK done")}); }

// The counts are put into the answer as they stand, so a test can change their order, leave some
// out or give none at all.
Step reports(const std::string& counts) {
  return answers(R"(STATUS "INBOX" (MESSAGES UIDNEXT UNSEEN))", {fmt::format("* STATUS INBOX ({})", counts)});
}

/// Runs a watcher on a clock that never waits, and ends it at its so-manyth wait.
struct Watched {
  // The constructor does the whole run: it returns once the watcher has asked for its last wait
  // and has been destroyed, so log and status can then be read without a lock. The 24 minute
  // default keeps the idle limit out of tests that do not set a short one.
  Watched(const ScriptedServer& server, WatchMode mode, int waits, std::chrono::milliseconds idle_limit = 24min,
          FirstConnection first_connection = FirstConnection::Quiet, ImapLimits limits = {}) {
    std::binary_semaphore over(0);
    // The callbacks hold references to the log, the semaphore and the count of waits. All of these
    // must outlive the watcher, which the order of declaration sees to.
    const WatchSetup setup{
        .tls = trusted_tls(),
        .mail_changed = [&](const std::string& id,
                            MailNews news) { log.push_back((news == MailNews::Heard ? "changed " : "missed ") + id); },
        .wait =
            [&](std::chrono::seconds delay, const std::stop_token&) {
              // Logged before the count goes down, so the wait that ends the run is in the log as
              // well. With waits at 1, one "wait" line is written, the count reaches 0 and the
              // watcher is told to stop.
              log.push_back(fmt::format("wait {}", delay.count()));
              // True means that the delay has passed. The watcher goes on at once, which lets a
              // test run through a wait of 1800 seconds in no time.
              if (--waits > 0) return true;
              over.release();
              return false;
            },
        .idle_limit = idle_limit,
        .connection_limits = limits};
    const AccountWatcher watcher({{scripted_account(server), "a"}, "secret"}, mode, setup, first_connection);
    // Blocks until the last wait. The status is read while the watcher still exists, just after it
    // has asked for that wait.
    over.acquire();
    status = watcher.status();
  }

  std::vector<std::string> log;
  WatchStatus status;
};

// Three IDLE rounds. The first brings two counts but makes a single "changed", and the second
// brings its EXPUNGE before the server has even accepted the IDLE, which must count too. The third
// ends with the link cut.
TEST(Watcher, ReportsEachWaitThatBroughtNewsOnce) {
  // clang-format off
  ScriptedServer server{connects("IDLE"), examines("INBOX"),
                        idles(), says("* OK Still here\r\n* 2 EXISTS\r\n* 1 RECENT"), ends_idle(),
                        hears_command("IDLE"), says("* 1 EXPUNGE\r\n+ idling"), ends_idle(),
                        idles(), hangs_up()};
  // clang-format on
  const Watched watched(server, WatchMode::Auto, 1);
  // Two rounds with news give two entries, and the lost link gives the first retry delay of 5
  // seconds.
  EXPECT_THAT(watched.log, ElementsAre("changed a", "changed a", "wait 5"));
  EXPECT_EQ(watched.status.method, WatchMethod::Error);
  EXPECT_THAT(watched.status.last_error, testing::Optional(testing::StartsWith("Le serveur ne répond pas.")));
  EXPECT_TRUE(watched.status.last_change);
}

// With a limit of 20 ms the watcher ends the IDLE itself, sends NOOP and begins another. The
// untagged OK is no news, so the log holds nothing but the wait after the server hangs up.
TEST(Watcher, RenewsAQuietIdle) {
  ScriptedServer server{connects("IDLE"), examines("INBOX"),     idles(),   says("* OK Still here"), ends_idle(),
                        answers("NOOP"),  hears_command("IDLE"), hangs_up()};
  EXPECT_THAT(Watched(server, WatchMode::Auto, 1, 20ms).log, ElementsAre("wait 5"));
}

// News can also come between DONE and the tagged answer, or with the answer to NOOP. Each is told
// once. After the first renewal the script expects the next IDLE without a NOOP, because that
// round had already brought news; the second round was quiet, so a NOOP follows it.
TEST(Watcher, ReportsMailThatArrivesDuringARenewal) {
  // clang-format off
  ScriptedServer server{connects("IDLE"), examines("INBOX"),
                        idles(), hears("DONE"), says("* 2 EXISTS\r\n$tag OK done"),
                        idles(), ends_idle(), answers("NOOP", {"* 3 EXISTS"}),
                        hears_command("IDLE"), hangs_up()};
  // clang-format on
  EXPECT_THAT(Watched(server, WatchMode::Auto, 1, 20ms).log, ElementsAre("changed a", "changed a", "wait 5"));
}

// A tagged OK that nobody asked for ends the IDLE without being an error: the watcher checks with
// NOOP and idles again, with no wait. A tagged NO is an error and leads to the retry delay.
TEST(Watcher, StartsAgainAnIdleThatTheServerEnded) {
  // clang-format off
  ScriptedServer server{connects("IDLE"), examines("INBOX"),
                        idles(), says("$tag OK IDLE ended"), answers("NOOP"),
                        idles(), says("* 4 EXISTS"), ends_idle(),
                        idles(), says("$tag NO [LIMIT] Too long")};
  // clang-format on
  const Watched watched(server, WatchMode::Auto, 1);
  EXPECT_THAT(watched.log, ElementsAre("changed a", "wait 5"));
  EXPECT_EQ(watched.status.method, WatchMethod::Error);
}

TEST(Watcher, AfterASleepReportsAChangeOnceItIsConnected) {
  // Mail may have come while the computer slept, and nothing watched.
  const auto watched = [](FirstConnection first_connection) {
    // A new server for each call, since the script is played through once.
    ScriptedServer server{connects("IDLE"), examines("INBOX"), idles(), hangs_up()};
    return Watched(server, WatchMode::Auto, 1, 24min, first_connection).log;
  };
  // The two runs meet the same server, so the extra "missed a" comes from the first connection
  // setting alone. It is told as missed rather than heard, because no message of the server
  // announced it.
  EXPECT_THAT(watched(FirstConnection::ReportsChange), ElementsAre("missed a", "wait 5"));
  EXPECT_THAT(watched(FirstConnection::Quiet), ElementsAre("wait 5"));
}

TEST(Watcher, PollsWhenAskedToOrWithoutIdle) {
  // The first report is the starting point and tells nothing. The second has the same counts in
  // another order, which must not look like a change. In the third UNSEEN goes from 1 to 0, which
  // is news.
  ScriptedServer plain{connects("IMAP4rev1"), reports("MESSAGES 2 UNSEEN 1"), reports("UNSEEN 1 MESSAGES 2"),
                       reports("MESSAGES 2 UNSEEN 0")};
  const Watched automatic(plain, WatchMode::Auto, 3);
  EXPECT_THAT(automatic.log, ElementsAre("wait 300", "wait 300", "changed a", "wait 300"));
  EXPECT_EQ(automatic.status.idle_supported, false);

  // The server offers IDLE, but the mode asks for polling every 15 minutes, so the method is
  // "poll" with 15 * 60 = 900 seconds, while the status still says that IDLE is supported.
  ScriptedServer capable{connects("IDLE"), reports("MESSAGES 2")};
  EXPECT_EQ(
      json::write(Watched(capable, WatchMode::Every15, 1).status),
      R"({"accountId":"a","method":"poll","intervalSeconds":900,"idleSupported":true,"lastError":null,"lastChange":null})");
}

TEST(Watcher, BacksOffAndCatchesUpAfterReconnecting) {
  // The link drops after TLS has begun and before any greeting, so the watcher never gets as far
  // as the login.
  const auto fails = plays({starts_tls(), hangs_up()});
  // A NO without a response code is a refusal of the password itself. The watcher must then close
  // without trying anything else on this connection.
  const auto refuses_login = plays({starts_tls(), says("* OK"), hears("LOGIN"), says("$tag NO"), hears_nothing_more()});
  ScriptedServer server{fails, fails,         connects("IDLE"), hangs_up(), fails,
                        fails, refuses_login, connects(""),     reports("")};
  // Seven waits: six after failures and a last one of 300 seconds, which is the ordinary pause
  // between two polls.
  const Watched watched(server, WatchMode::Auto, 7);
  // Failures wait 5, 15, 60 and then 300 seconds, and stay at 300. The third connection logs in
  // but drops before the inbox is opened, so it tells "missed a" without starting the delays
  // afresh, and 60 follows. The refused login waits 1800 instead, since trying again soon would
  // hardly help.
  EXPECT_THAT(watched.log, ElementsAre("wait 5", "wait 15", "missed a", "wait 60", "wait 300", "wait 300", "wait 1800",
                                       "missed a", "wait 300"));
  // The connection that worked at the end clears the error of the earlier attempts.
  EXPECT_EQ(watched.status.last_error, std::nullopt);
}

TEST(Watcher, RetriesABusyServerAsAfterAnyOutage) {
  // The same NO to LOGIN, but with the code INUSE, which speaks of the server's load and not of
  // the password.
  const auto busy = plays(
      {starts_tls(), says("* OK"), hears("LOGIN"), says("$tag NO [INUSE] Too many connections"), hears_nothing_more()});
  ScriptedServer server{busy, busy};
  const Watched watched(server, WatchMode::Auto, 2);
  // The short delays of an outage, where a refused password would have given 1800 at once.
  EXPECT_THAT(watched.log, ElementsAre("wait 5", "wait 15"));
  EXPECT_THAT(watched.status.last_error, testing::Optional(testing::StartsWith("Le serveur est occupé")));
}

TEST(Watcher, StartsItsDelaysAfreshOnceAConnectionHasHeld) {
  const auto fails = plays({starts_tls(), hangs_up()});
  // Here the third connection gets as far as IDLE and the fifth as far as a poll. Either is enough
  // to start the delays again at 5 seconds.
  ScriptedServer server{fails,      fails, connects("IDLE"), examines("INBOX"), idles(),
                        hangs_up(), fails, connects(""),     reports(""),       hangs_up()};
  // After "missed a" the cut IDLE waits 5 rather than 60, and the next failure 15. The 300 is the
  // pause after a successful poll, and the lost link behind it waits 5 again.
  EXPECT_THAT(Watched(server, WatchMode::Auto, 6).log,
              ElementsAre("wait 5", "wait 15", "missed a", "wait 5", "wait 15", "missed a", "wait 300", "wait 5"));
}

TEST(Watcher, FindsALinkThatFrozeDuringIdleAndReconnects) {
  if (const auto refusal = why_links_cannot_freeze()) {
    GTEST_SKIP() << "This system refuses this user the socket filter that freezes a link: " << *refusal;
  }
  // Nothing but the system's probes can tell: the server neither answers nor closes.
  ScriptedServer server{connects("IDLE"), examines("INBOX"), idles(), freezes(),
                        connects("IDLE"), examines("INBOX"), idles(), hangs_up()};
  // The first probe goes out after one second of silence and the next a second later. With two of
  // them unanswered the system gives the link up after about three seconds, instead of the hours
  // that are common by default.
  const ImapLimits probing{.keepalive = {.idle = 1s, .interval = 1s, .probes = 2}};
  const Watched watched(server, WatchMode::Auto, 2, 24min, FirstConnection::Quiet, probing);
  // The frozen link ends like any other lost one: a delay, a new connection that tells of possibly
  // missed mail, and then the hang-up that ends the script.
  EXPECT_THAT(watched.log, ElementsAre("wait 5", "missed a", "wait 5"));
}

// Each of these waits is longer than the scripted server's patience, or than the test's.
TEST(MailWatch, StopsAtOnceWhateverItWaitsFor) {
  const auto refused = plays({starts_tls(), says("* OK"), hears("LOGIN"), says("$tag NO"), hears_nothing_more()});
  // Each pair is what happens before the watcher waits and what the server does afterwards. The
  // three waits are for the answer to LOGIN, for news during IDLE, and for the long delay after a
  // refused password.
  const std::vector<std::pair<Step, Step>> waits = {
      {plays({starts_tls(), says("* OK"), hears("LOGIN")}), hears_nothing_more()},
      {plays({connects("IDLE"), examines("INBOX"), idles()}), hears_nothing_more()},
      {refused, plays({})}};
  for (const auto& [before, after] : waits) {
    std::promise<void> waiting;
    // The step in the middle runs when the server has played everything before it, and tells the
    // test that the wait is about to begin. The promise is declared first because the server's
    // step refers to it.
    ScriptedServer server{before, [&](Peer&) { waiting.set_value(); }, after};
    TestProgram program;
    program.seed_account(scripted_account(server));
    program.ok("mail_watch_restart");
    waiting.get_future().wait();
    // Switching to manual has to end the watcher while it waits, whatever it waits for, or the
    // test would hang here.
    program.ok("mail_watch_configure", {{"mode", "manual"}});
    EXPECT_EQ(program.ok("mail_watch_status")[0]["method"], "manual");
  }
}

using DovecotWatch = MailboxTest;

TEST_F(DovecotWatch, TellsTheWindowsOfADeliveryDuringIdle) {
  // Adds a second account and takes its password away, so that the check of the statuses below can
  // show that it is passed over.
  program.engine().credentials.delete_password(program.seed_account(servers.account())).value();
  program.restart();
  EXPECT_EQ(program.ok("mail_watch_status"), Json::array());
  program.ok("mail_watch_configure", {{"mode", "auto"}});

  // Nothing tells when the IDLE has begun, and mail that comes before it is no news.
  auto changed = std::async([&] { return program.wait_for_event("mail-changed"); });
  // Delivers one more message each second until the event comes. Waiting for the event blocks,
  // which is why it runs in a task of its own.
  do {
    other.append("INBOX", numbered_messages(1));
  } while (changed.wait_for(1s) == std::future_status::timeout);
  EXPECT_EQ(changed.get(), account_id);

  const Json statuses = program.ok("mail_watch_status");
  ASSERT_EQ(statuses.size(), 1) << "an account without password is not watched";
  EXPECT_EQ(statuses[0]["method"], "idle");
  EXPECT_TRUE(statuses[0]["lastChange"].is_string());
}

/// The window shows the two newest of three messages when another program removes the oldest and adds one: the count
/// stays, and every cached row is still there.
class DovecotSwap : public MailboxTest {
 protected:
  // Listing two of the three messages puts the rows "2" and "3" in the cache, and leaves the
  // oldest message known by its count alone.
  DovecotSwap() {
    other.append("INBOX", numbered_messages(3));
    EXPECT_THAT(call("mail_messages", {{"limit", 2}}), Succeeds());
  }

  // Removes the first message found and adds one, so three messages stay three. The client is a
  // parameter because one of the tests needs a connection other than the fixture's.
  static void swap(ImapClient& client) {
    client.expunge("INBOX", client.search("INBOX").front());
    client.append("INBOX", numbered_messages(1));
  }

  /// Watches on IDLE, from the moment the server has surely begun it.
  void watch_on_idle() {
    program.ok("mail_watch_configure", {{"mode", "auto"}});
    while (program.ok("mail_watch_status").at(0).at("method") != "idle") std::this_thread::sleep_for(20ms);
    // The status can say "idle" slightly before the server has taken the command, and a swap in
    // between would be no news.
    std::this_thread::sleep_for(1s);
  }

  // The event must come while the cached rows are still the old ones. Fetching the new message is
  // left to whoever receives the event.
  void expect_told() {
    EXPECT_EQ(program.wait_for_event("mail-changed"), account_id);
    EXPECT_EQ(cached("subject"), (Json{"2", "3"})) << "telling downloads nothing";
  }
};

TEST_F(DovecotSwap, TellsTheWindowsOnIdle) {
  watch_on_idle();
  swap(other);
  expect_told();
}

TEST_F(DovecotSwap, TellsTheWindowsAfterADroppedLink) {
  watch_on_idle();
  servers.kick();
  // The swap needs a session opened after the kick. Whether it happens before or after the watcher
  // is back, the event must come, and the watcher must end up on IDLE again.
  ImapClient after_the_kick(servers);
  swap(after_the_kick);
  expect_told();
  EXPECT_EQ(program.ok("mail_watch_status").at(0).at("method"), "idle");
}

// Folders may have been made or removed while nothing watched, which no look at the inbox shows.
TEST_F(DovecotSwap, TellsTheWindowsAfterAnOutageEvenOfAnInboxThatHeldStill) {
  // Calls the callback directly with Missed and leaves the mailbox untouched, so the event cannot
  // come from any difference in the inbox.
  mail_changed_callback(program.engine(), account_id, MailNews::Missed);
  EXPECT_EQ(program.wait_for_event("mail-changed"), account_id);
}

// MESSAGES is the same before and after the swap, but UIDNEXT goes up with the added message, and
// so the second poll can see that something changed.
TEST_F(DovecotSwap, TellsTheWindowsInPollMode) {
  int waits = 0;
  const WatchSetup setup{
      .tls = trusted_tls(),
      .mail_changed = [&](const std::string& id, MailNews news) { mail_changed_callback(program.engine(), id, news); },
      .wait =
          [&](std::chrono::seconds, const std::stop_token& stop) {
            // The first wait comes after the first poll has taken its starting point. Swapping
            // there, and returning at once, puts the change exactly between two polls. The next
            // wait lasts until the watcher is stopped, so no further poll runs.
            if (++waits == 1) {
              swap(other);
              return true;
            }
            while (!stop.stop_requested()) std::this_thread::sleep_for(10ms);
            return false;
          }};
  const AccountWatcher watcher({program.engine().accounts.find_account(account_id).value(), Servers::kPassword},
                               WatchMode::Every15, setup);
  expect_told();
  EXPECT_EQ(watcher.status().method, WatchMethod::Poll);
}

}  // namespace
}  // namespace velmor::test
