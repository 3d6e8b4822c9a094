/*
 * Feeds raw bytes to the SMTP reply parser, whole or one at a time, and checks the replies it
 * gives back and the input it refuses, then checks how an EHLO reply is turned into capabilities.
 */
#include "engine/smtp/reply.hpp"

#include "engine/smtp/capabilities.hpp"
#include "support/matchers.hpp"
#include "support/repeat.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;

Result<std::optional<SmtpReply>> parse(std::string_view bytes) {
  SmtpReplyParser parser;
  parser.feed(bytes);
  return parser.next_reply();
}

TEST(SmtpReply, IsReadHoweverItsBytesArrive) {
  SmtpReplyParser parser;
  // No reply is given before the last line feed. The code is that of the last line, 250, and a
  // byte that is not UTF-8 becomes U+FFFD.
  for (const char byte : std::string_view("251-caf\xE9\r\n251-\n250é\r")) {
    parser.feed({&byte, 1});
    ASSERT_FALSE(parser.next_reply().value());
  }
  parser.feed("\n221");

  const SmtpReply reply = parser.next_reply().value().value();
  EXPECT_EQ(reply.code, 250);
  EXPECT_THAT(reply.lines, ElementsAre("caf\uFFFD", "", ""));
  EXPECT_TRUE(parser.has_unread_bytes());
}

TEST(SmtpReply, IsBoundedAndBeginsWithThreeDigits) {
  // 4 + 65,531 characters and the line feed make 65,536 bytes, the most accepted. With x in place
  // of the line feed, the parser gives up without waiting for more.
  const std::string longest_line = "250 " + std::string(65'531, 'x');
  for (const std::string& accepted : {longest_line + "\n", repeat("250-\r\n", 200) + "250\r\n"}) {
    EXPECT_TRUE(parse(accepted).value());
  }
  for (const std::string& refused :
       {longest_line + "x", repeat("250-\r\n", 201), std::string("25\r\n"), std::string("* OK\r\n")}) {
    EXPECT_THAT(parse(refused), FailsWith("protocol"));
  }
}

TEST(SmtpCapabilities, AreReadInAnyCaseFromAllLinesButTheFirst) {
  // The first line is greeting text, so its STARTTLS does not count. The later "size 0" replaces
  // SIZE 9 and means no stated limit.
  const auto server =
      read_capabilities({250, {"STARTTLS", "auth  login\tplain", "AUTH=XOAUTH2", "SIZE 9", " ", "size 0"}});
  EXPECT_THAT(server.keywords, ElementsAre("AUTH", "AUTH=XOAUTH2", "SIZE"));
  EXPECT_THAT(server.auth_mechanisms, ElementsAre("LOGIN", "PLAIN"));
  EXPECT_EQ(server.size_limit, std::nullopt);
}

}  // namespace
}  // namespace velmor::test
