/*
 * Runs the program against a scripted IMAP server to pin down when the pool reuses a session,
 * replaces it or reports a failure. A script lists in order what the server hears and answers, so
 * the expected logins and probes are part of the test: a kept session is probed with NOOP, while a
 * new one logs in and asks for the namespaces.
 */
#include "engine/imap/session_pool.hpp"

#include <future>

#include "engine/folders/folder_list.hpp"
#include "support/imap_script.hpp"
#include "support/matchers.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

constexpr const char* kList = R"(LIST "" *)";

Step lists() { return answers(kList); }
// The server has read the command when it hangs up, so the client can't tell whether it was
// carried out.
Step cuts_the_list() { return plays({hears_command(kList), hangs_up()}); }
/// A new session asks for the namespaces before its first listing.
Step logs_in_and_lists() { return plays({logs_in(), names_namespaces(), lists()}); }

/// The code of each of so many folder listings in a row.
std::vector<std::string> list_repeatedly(const ScriptedServer& server, int count) {
  // One program serves the whole series, so a session kept by one listing is there for the next.
  TestProgram program;
  const auto id = program.seed_account(scripted_account(server));
  std::vector<std::string> codes;
  while (count-- > 0) {
    const auto folders = list_folders(program.engine().imap_pool, id);
    codes.emplace_back(folders ? "ok" : folders.error().code.text());
  }
  return codes;
}

TEST(SessionPool, ReusesALiveSessionAndReplacesADeadOne) {
  ScriptedServer server{logs_in_and_lists(), answers("NOOP"), lists(), hangs_up(), logs_in_and_lists()};
  EXPECT_THAT(list_repeatedly(server, 3), testing::Each("ok"));
}

// The first listing is cut on a new session and fails at once. The second logs in again. The third
// is cut on the kept session and succeeds on its retry. The fourth is cut too, but its retry is
// refused, which ends it with protocol.
TEST(SessionPool, RetriesOnceAndOnlyOnAReusedSession) {
  // clang-format off
  ScriptedServer server{logs_in(), names_namespaces(), cuts_the_list(),
                        logs_in_and_lists(),
                        answers("NOOP"), cuts_the_list(), logs_in_and_lists(),
                        answers("NOOP"), cuts_the_list(), logs_in(), names_namespaces(), refuses(kList, "no"),
                        hears_nothing_more()};
  // clang-format on
  EXPECT_THAT(list_repeatedly(server, 4), testing::ElementsAre("network", "ok", "ok", "protocol"));
}

TEST(SessionPool, NeverRepeatsAMove) {
  ScriptedServer server{logs_in_and_lists(), answers("NOOP"),    cuts_the_list(),
                        logs_in(),           names_namespaces(), answers(kList, {"* LIST () NIL X"})};
  TestProgram program;
  const auto id = program.seed_account(scripted_account(server));
  // Leaves a session in the pool, so the move starts on a reused one, where a cut listing would
  // have been retried.
  program.ok("mail_folders", {{"accountId", id}});
  EXPECT_THAT(
      program.call("mail_move", {{"accountId", id}, {"folder", "A"}, {"uids", {1}}, {"target", {{"path", "X"}}}}),
      FailsWith("network"));
  EXPECT_EQ(program.ok("mail_folders", {{"accountId", id}}).size(), 1);
}

TEST(SessionPool, LetsOtherAccountsWorkBesideASilentServerAndStopsAtOnce) {
  // Declared before the server whose script refers to it, so it outlives that script.
  std::promise<void> asked;
  ScriptedServer silent{logs_in(), names_namespaces(), hears_command(kList), [&](Peer&) { asked.set_value(); },
                        stays_silent()};
  ScriptedServer quick{logs_in_and_lists()};
  TestProgram program;
  auto stalled = program.start("mail_folders", {{"accountId", program.seed_account(scripted_account(silent))}});
  // Without this wait the second account might finish before the first one stalls.
  asked.get_future().wait();
  program.ok("mail_folders", {{"accountId", program.seed_account(scripted_account(quick))}});
  // The silent server never answers, so the restart itself has to end the stalled call.
  program.restart();
  EXPECT_THAT(stalled.get(), FailsWith("network"));
}

}  // namespace
}  // namespace velmor::test
