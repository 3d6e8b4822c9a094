/*
 * Reads messages through the program's commands, from a mailbox on a test server to the JSON and
 * the files that come out. Each test appends raw messages to INBOX with a client of its own, then
 * asks the program for them by UID, counting from 1 in the order they were appended. The cases
 * cover a full message with its attachment, malformed messages and the size limit.
 */
#include "support/imap_client.hpp"
#include "support/matchers.hpp"
#include "support/mime_text.hpp"
#include "support/repeat.hpp"
#include "support/servers.hpp"
#include "support/test_program.hpp"

namespace velmor::test {
namespace {

class Reading : public testing::Test {
 protected:
  Reply call(const std::string& command, int uid, Json arguments = Json::object()) {
    // The fixture's three keys overwrite any the caller passed under the same names.
    arguments.update({{"accountId", account_}, {"folder", "INBOX"}, {"uid", uid}});
    return program_.call(command, arguments);
  }

  // Order matters here: mailbox_ and account_ are initialised from servers_, and account_ also
  // needs program_, so those two must stay above their users.
  Servers servers_;
  ImapClient mailbox_{servers_};
  TestProgram program_;
  std::string account_ = program_.seed_account(servers_.account());
};

TEST_F(Reading, ShowsAMessageAndSavesItsAttachmentWithoutMarkingItRead) {
  mailbox_.append("INBOX", {"From: =?utf-8?Q?L=C3=A9a?= <lea@x.fr>\r\nTo: a@x.fr, Classe: B <b@x.fr>;\r\nCc: c@x.fr\r\n"
                            "Reply-To: r@x.fr\r\nSubject: Notes\r\nDate: Fri, 3 May 2024 09:15:00 +0200\r\n"
                            "Message-ID: <3@x.fr>\r\nReferences: <1@x.fr> <2@x.fr>\r\n" +
                            multipart("mixed", {mime_part("text/html", "<p>Bonjour<p>Léa<img src=http://localhost/a>"),
                                                mime_part("text/csv; charset=iso-8859-1; name=notes.csv", "=E9t=E9",
                                                          "Content-Transfer-Encoding: quoted-printable")})});
  auto view = call("mail_message", 1).value();
  EXPECT_THAT(view["html"].get<std::string>(),
              testing::AllOf(testing::HasSubstr("content=\"default-src 'none'; img-src data:;"),
                             testing::EndsWith("<body><p>Bonjour</p><p>Léa<img></p></body></html>")));
  // The page is checked above. Without it the rest can be compared whole, so a field added or lost
  // fails the test.
  view.erase("html");
  EXPECT_EQ(view, Json::parse(R"({
    "uid": 1, "subject": "Notes", "fromName": "Léa", "fromAddress": "lea@x.fr", "to": ["a@x.fr", "B <b@x.fr>"],
    "cc": ["c@x.fr"], "date": "2024-05-03T09:15:00+02:00", "seen": false, "flagged": false, "text": "Bonjour\n\nLéa",
    "attachments": [{"index": 0, "name": "notes.csv", "mimeType": "text/csv", "size": 3}],
    "blockedRemoteImages": 1, "remoteImagesLoaded": 0, "preview": "Bonjour Léa", "messageId": "<3@x.fr>",
    "references": ["<1@x.fr>", "<2@x.fr>"], "replyTo": ["r@x.fr"], "truncated": false})"));
  // The image's host is localhost, which is not public, so even with remote images allowed the
  // placeholder stays.
  EXPECT_THAT(call("mail_message", 1, {{"remoteImages", true}}).value()["html"].get<std::string>(),
              testing::HasSubstr("<img src=\"cid:velmor-remote-0\">"));

  EXPECT_EQ(call("mail_open_attachment", 1, {{"index", 0}}).value(),
            (Json{{"fileName", "notes.csv"}, {"opened", true}}));
  EXPECT_EQ(read_file(program_.downloads() / "notes.csv"), "\xE9t\xE9");
  EXPECT_THAT(call("mail_open_attachment", 1, {{"index", 1}}), FailsWith("not_found", "Pièce jointe introuvable."));
  EXPECT_THAT(call("mail_message", 2), FailsWith("not_found", "Message introuvable."));
  EXPECT_THAT(mailbox_.search("INBOX", "SEEN"), testing::IsEmpty());
}

TEST_F(Reading, OpensWhatOtherProgramsLeaveOfAMessage) {
  // The first message has no headers at all, and the second a content type without a slash. Both
  // are read as plain text, the second despite its file name.
  mailbox_.append("INBOX", {"\r\nSome text\r\n", "Content-Type: application-x-gzip; name=document.xml.gz\r\n\r\nblah"});
  for (const auto& [uid, text] : {std::pair{1, "Some text\r\n"}, {2, "blah"}}) {
    const auto view = call("mail_message", uid).value();
    EXPECT_EQ(view["subject"], "");
    EXPECT_EQ(view["fromAddress"], "");
    EXPECT_EQ(view["text"], text);
    EXPECT_EQ(view["attachments"], Json::array());
  }
}

TEST_F(Reading, OpensAMessageOfFortyMebibytesAndNoLarger) {
  constexpr std::size_t kLimit = 40 * 1024 * 1024;
  // Each line holds 19 groups of four characters that decode to three bytes, 57 in all. With line
  // ends the body is 39,000,000 bytes, so the resize to 41,943,040 pads and does not cut.
  auto raw = multipart("mixed", {mime_part("application/pdf", repeat(repeat("QUJD", 19) + "\r\n", 500'000),
                                           "Content-Transfer-Encoding: base64")});
  raw.resize(kLimit, ' ');
  mailbox_.append("INBOX", {raw, raw + " "});
  EXPECT_EQ(call("mail_message", 1).value()["attachments"][0]["size"], 500'000 * 57);
  EXPECT_THAT(call("mail_message", 2), FailsWith("too_large"));
}

}  // namespace
}  // namespace velmor::test
