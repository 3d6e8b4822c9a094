/*
 * Checks what the engine reads from a mailbox: whole messages, pages of headers for the rules,
 * summaries for the list, and which keywords count as the user's own. Tests on a real server cover
 * the ordinary path, while scripted ones send answers that a real server seldom gives, such as
 * flag notices in the middle of a fetch. A message is fetched in two commands, first its size and
 * then its body, so the scripts expect them in that order.
 */
#include <future>

#include "engine/imap/inbox_reads.hpp"
#include "engine/imap/message_fetch.hpp"
#include "engine/imap/summary_sync.hpp"
#include "support/certificates.hpp"
#include "support/imap_script.hpp"
#include "support/mailbox_test.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::FieldsAre;
using testing::IsEmpty;
using namespace std::chrono_literals;

constexpr const char* kFetchSize = "UID FETCH 4 (UID RFC822.SIZE)";
constexpr const char* kFetchBody = "UID FETCH 4 (UID FLAGS BODY.PEEK[])";
// A notice that a server may send at any time. It is a FETCH response for the UID asked for, but
// holds neither size nor body, so matching the UID alone is not enough to accept a response.
constexpr const char* kFlagNotice = R"(* 1 FETCH (UID 4 FLAGS (\Flagged)))";

ImapSession connect(const ImapSettings& settings) {
  return connect_imap(settings, "secret", {.tls = trusted_tls(), .stop = {}}).value();
}

// Goes through the pool with a new program and a seeded account, and asks for UID 4 as the
// constants above do.
Result<FetchedMessage> fetch_from(const ScriptedServer& server, std::string_view folder = "INBOX") {
  TestProgram program;
  return fetch_message(program.engine().imap_pool, program.seed_account(scripted_account(server)), folder, 4);
}

auto HasUid(Uid uid) { return Field(&MessageSummary::uid, uid); }

using Reads = MailboxTest;

TEST_F(Reads, FetchesAMessageByteForByteWithoutMarkingItRead) {
  // The message holds a byte that is not valid UTF-8 and ends in text that looks like a closed
  // literal followed by a tagged answer. Only a reader that counts the announced bytes returns it
  // whole.
  const std::string message = "Subject: \xE9\r\n\r\n" + std::string(300000, 'x') + "\r\n) {3}\r\nA3 OK\r\n";
  other.append("INBOX", {message});
  auto& pool = program.engine().imap_pool;
  EXPECT_TRUE(fetch_message(pool, account_id, "INBOX", 1).value().raw == message);
  EXPECT_THAT(other.search("INBOX", "UNSEEN"), ElementsAre(1));
  EXPECT_THAT(fetch_message(pool, account_id, "INBOX", 2), FailsWith("not_found", "Message introuvable."));
  EXPECT_THAT(fetch_message(pool, "acc-9", "INBOX", 1), FailsWith("not_found", "Compte introuvable."));
}

TEST_F(Reads, PagesThroughTheInboxForTheRules) {
  other.append("INBOX", numbered_messages(6));
  // UIDs 1, 3, 4, 5 and 6 remain, so UIDs and positions differ from here on: UID 3 is at position
  // 2.
  other.expunge("INBOX", 2);
  auto session = connect(servers.account().imap);
  EXPECT_EQ(imap_inbox_mark(session, "INBOX").value().top, 6);

  const auto above = [&](Uid last) { return imap_fetch_new_headers(session, "INBOX", 2, last); };
  // The page holds two headers, the last UID it reached, and whether more follow. That UID is
  // where the next page starts.
  EXPECT_THAT(above(1), SucceedsWith(FieldsAre(ElementsAre(HasUid(3), HasUid(4)), 4, true)));
  EXPECT_THAT(above(4), SucceedsWith(FieldsAre(ElementsAre(HasUid(5), HasUid(6)), 6, false)));
  // Nothing is above the last UID, and the mark must stay where it was. An IMAP range such as 7:*
  // would still name the last message, 6, and adding one to 4294967295 overflows 32 bits.
  for (const Uid last : {6U, 4294967295U}) EXPECT_THAT(above(last), SucceedsWith(FieldsAre(IsEmpty(), last, false)));

  // Ranges go by position, counted back from the given end or from the newest message. Of five
  // messages, the last two are positions 4 and 5. Ending at position 2, a size of 200 is cut to
  // positions 1 and 2, which hold UIDs 1 and 3.
  EXPECT_THAT(fetch_inbox_header_range(session, "INBOX", std::nullopt, 2),
              SucceedsWith(FieldsAre(testing::_, 5, 4, ElementsAre(HasUid(5), HasUid(6)))));
  EXPECT_THAT(fetch_inbox_header_range(session, "INBOX", 2, 200),
              SucceedsWith(FieldsAre(testing::_, 5, 1, ElementsAre(HasUid(1), HasUid(3)))));
}

TEST(InboxMark, AsksForTheLastUidWhenThereIsNoUidNext) {
  // The empty folder gives 0 without a FETCH. With 37 messages, the last one is asked for by its
  // position, and the notice for UID 4 that follows must not replace 90. The third EXAMINE is
  // answered without any data about the folder.
  ScriptedServer server{logs_in(), examines("INBOX", 0), examines("INBOX", 37),
                        answers("FETCH 37 (UID)", {"* 37 FETCH (UID 90)", kFlagNotice}), answers(R"(EXAMINE "INBOX")")};
  auto session = connect(server.settings());
  EXPECT_THAT(imap_inbox_mark(session, "INBOX"), SucceedsWith(FieldsAre(7, 0)));
  EXPECT_THAT(imap_inbox_mark(session, "INBOX"), SucceedsWith(FieldsAre(7, 90)));
  EXPECT_THAT(imap_inbox_mark(session, "INBOX"), FailsWith("protocol"));
}

TEST(FetchMessage, UsesTheResponsesThatCarryWhatWasAsked) {
  // 41943040 bytes, which is 40 MiB, is the largest size accepted. The body of UID 5 is passed
  // over, and the one for UID 4 is taken although it is labelled RFC822.
  ScriptedServer largest{logs_in(), examines("INBOX"), answers(kFetchSize, {"* 1 FETCH (UID 4 RFC822.SIZE 41943040)"}),
                         answers(kFetchBody, {kFlagNotice, R"(* 2 FETCH (UID 5 BODY[] "other"))",
                                              R"(* 1 FETCH (RFC822 "mine" UID 4 FLAGS (\Seen)))"})};
  EXPECT_THAT(fetch_from(largest), SucceedsWith(FieldsAre("mine", true, false)));

  // One byte more is refused on the announced size alone, before the body is requested.
  ScriptedServer too_large{logs_in(), examines("INBOX"),
                           answers(kFetchSize, {kFlagNotice, "* 1 FETCH (UID 4 RFC822.SIZE 41943041)"}),
                           hears_nothing_more()};
  EXPECT_THAT(fetch_from(too_large), FailsWith("too_large"));

  // A missing size does not stop the fetch, but a missing body does.
  ScriptedServer no_body{logs_in(), examines("INBOX"), answers(kFetchSize, {kFlagNotice}),
                         answers(kFetchBody, {kFlagNotice})};
  EXPECT_THAT(fetch_from(no_body), FailsWith("protocol"));
}

TEST(FetchMessage, TakesALargeMessageAsSlowlyAsTheServerSendsItButNotForever) {
  // Two mebibytes in a second and a half: longer than a step may last, though no piece is long in coming.
  const std::string message(2 * 1024 * 1024, 'x');
  const auto announced =
      plays({logs_in(), examines("INBOX"), answers(kFetchSize, {"* 1 FETCH (UID 4)"}), hears_command(kFetchBody),
             says(fmt::format("* 1 FETCH (UID 4 FLAGS () BODY[] {{{}}}", message.size()))});
  // Sixteen pieces of 128 KiB, 100 ms apart, take about 1.6 seconds. That is over the step's limit
  // of 1 second, which each piece must therefore renew, and over the 1.2 seconds that the dragging
  // download is allowed in all.
  const auto slowly = writes_slowly(message, 128 * 1024, 100ms);
  const auto fetch = [](const ScriptedServer& server, ImapLimits limits) {
    auto session = connect_imap(server.settings(), "secret", {.tls = trusted_tls(), .stop = {}, .limits = limits});
    return fetch_message_by_uid(session.value(), "INBOX", 4);
  };

  ScriptedServer steady{announced, slowly, says(")\r\n$tag OK done")};
  const auto fetched = fetch(steady, {.step = 1s});
  ASSERT_THAT(fetched, Succeeds());
  EXPECT_TRUE(fetched->raw == message);

  ScriptedServer dragging{announced, slowly};
  EXPECT_THAT(fetch(dragging, {.step = 1s, .download = 1200ms}), FailsWith("timeout"));

  std::promise<void> given_up;
  // Half of the announced bytes come at once and then nothing, with the connection still open. The
  // step's limit has to end this wait, since no limit for the whole download is set here.
  ScriptedServer stalled{announced, writes_slowly(message.substr(message.size() / 2), message.size(), 0ms),
                         [&](Peer&) { given_up.get_future().wait(); }, hangs_up()};
  EXPECT_THAT(fetch(stalled, {.step = 1s}), FailsWith("timeout"));
  given_up.set_value();
}

TEST(FetchMessage, LetsNoFolderNameStartACommand) {
  ScriptedServer server{logs_in(), hears_nothing_more()};
  // The name closes its quotes and adds a line of its own. It must be refused before anything is
  // sent for it.
  EXPECT_THAT(fetch_from(server, "INBOX\"\r\nX DELETE \"Sent"), FailsWith("protocol"));
}

TEST(Summaries, AreBuiltFromHeadersAndNeverFromAFlagNotice) {
  const std::string header =
      "Subject: =?utf-8?q?_=C3=89t=C3=A9?=\r\nFrom: Zoe <z@a.fr>\r\nTo: b@a.fr, C <c@a.fr>\r\nCc: d@a.fr\r\n"
      "Date: Fri, 5 Jan 2024 08:03:00 +0000\r\nMessage-ID: <id@a.fr>\r\nContent-Type: Multipart/Mixed; "
      "boundary=x\r\n\r\n";
  // Each response tries something else. UID 4 has no INTERNALDATE and takes its date from the
  // header, and the later notice must not set it as flagged. UID 5 has no header, UID 6 has a day
  // that does not exist and gets an empty date, and UID 7 is marked as deleted and left out.
  ScriptedServer server{
      logs_in(), examines("INBOX"),
      answers("UID FETCH 7,6,5,4 (UID FLAGS INTERNALDATE RFC822.SIZE BODY.PEEK[HEADER])",
              {fmt::format(R"(* 1 FETCH (UID 4 RFC822.SIZE 9 FLAGS (\Seen \Answered $important $Junk Rouge) )"
                           "BODY[HEADER] {{{}}}\r\n{})",
                           header.size(), header),
               kFlagNotice, R"(* 2 FETCH (UID 5 INTERNALDATE " 5-Jan-2024 09:03:00 -0130" BODY[HEADER] NIL))",
               R"(* 3 FETCH (UID 6 INTERNALDATE "30-Feb-2024 09:03:00 +0000"))",
               R"(* 4 FETCH (UID 7 RFC822.SIZE 9 FLAGS (\Deleted)))"})};
  auto session = connect(server.settings());
  const auto rows = imap_fetch_summaries(session, "INBOX", 7, UidList{7, 6, 5, 4}).value().value();
  ASSERT_THAT(rows, ElementsAre(HasUid(4), HasUid(5), HasUid(6)));
  // The underscore in the encoded subject stands for a space, which is trimmed. $important becomes
  // a field of its own and $Junk is dropped, so Rouge is the only keyword left.
  EXPECT_EQ(json::write(rows[0]),
            R"({"uid":4,"subject":"Été","fromName":"Zoe","fromAddress":"z@a.fr","to":["b@a.fr","C <c@a.fr>"],)"
            R"("cc":["d@a.fr"],"date":"2024-01-05T08:03:00Z","seen":true,"flagged":false,"answered":true,"size":9,)"
            R"("hasAttachments":true,"important":true,"keywords":["Rouge"],"messageId":"id@a.fr"})");
  EXPECT_EQ(rows[1].date, "2024-01-05T09:03:00-01:30");
  EXPECT_EQ(rows[2].date, "");
}

TEST(Keywords, AreShortAtomsThatNoProgramReserves) {
  // 64 characters is the longest keyword accepted, and 65 are refused below. The brackets are not
  // alike: "[" and "}" may appear, while "]" may not. A reserved name is refused in any case, as
  // $SEEN shows.
  for (const auto& keyword : std::vector<std::string>{"$Label1", "Projet-A", "a[}", std::string(64, 'k')}) {
    EXPECT_TRUE(is_custom_keyword(keyword)) << keyword;
  }
  for (const auto& keyword :
       std::vector<std::string>{"", "\\Seen", "$SEEN", "a b", "a)", "a]", "a\"", "é", "a\r\n", std::string(65, 'k')}) {
    EXPECT_FALSE(is_custom_keyword(keyword)) << keyword;
  }
}

}  // namespace
}  // namespace velmor::test
