/*
 * Builds messages with build_outgoing_mime and has a separate Python parser read the bytes back,
 * so that a mistake in the writer is not hidden by a matching one in a reader of the engine.
 * build() fixes the recipients, the date and the sender's address, and read_valid() applies the
 * checks on ASCII, line ends, line lengths and parser defects before a test looks at the JSON. The
 * last tests call the steps around the assembly directly: the HTML body with its signature, the
 * preparation of files and the check of recipients.
 */
#include "engine/send/outgoing_mime.hpp"

#include "base/base64.hpp"
#include "base/text.hpp"
#include "engine/send/read_back.hpp"
#include "engine/send/signature_html.hpp"
#include "support/matchers.hpp"
#include "support/repeat.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::string build(const OutgoingMessage& message, const OutgoingFiles& files = {}, const std::string& name = "") {
  const Recipients recipients{.to = {"b@x.fr", "c:d@x.fr"}, .bcc = {"hidden@x.fr"}};
  // This instant is Monday 5 January 2026, 10:00 UTC, which the Date header must spell out.
  const Instant date{std::chrono::seconds(1'767'607'200)};
  return build_outgoing_mime(message, {name, "a@X.fr"}, recipients, files, date).value().bytes;
}

/// Reads back a message that must be fit for any relay and faultless for its reader.
Json read_valid(const std::string& bytes) {
  EXPECT_TRUE(is_ascii(bytes));
  EXPECT_TRUE(bytes.ends_with("\r\n"));
  for (const auto line : split(bytes, "\r\n")) {
    EXPECT_LE(line.size(), 78U) << line;
    // The split consumed the CRLF pairs, so a CR or LF still found here stands alone.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos) << line;
  }
  Json read = read_back(bytes);
  EXPECT_THAT(read["defects"], IsEmpty());
  return read;
}

TEST(OutgoingMime, GivesBackAnyTextSubjectAndFileName) {
  // In turn: nothing at all; outer and doubled spaces, quotes, a backslash and what looks like an
  // encoded word; words that can be folded at spaces; a run with no place to fold; and characters
  // of two and four bytes, which must not be cut in the middle.
  for (const std::string& text : {std::string(), std::string(R"( "a\b"  =?utf-8?q?c?= 100%'; )"),
                                  repeat("mot ", 60) + "fin", repeat("x", 119), repeat("é😀", 55)}) {
    // The outer letters keep the name from being empty when text is, and put the text's leading
    // and trailing spaces inside the name.
    const std::string name = "a" + text + "z";
    const Json read =
        read_valid(build({.subject = text, .text = text + "\r\n.\nlone\rCR\t\n" + text}, {{{name, "a/b", ""}}}));
    EXPECT_EQ(read["headers"]["Subject"], text);
    // CRLF and LF both come back as a line feed, while a CR on its own is content and stays, as
    // does the tab at the end of a line.
    EXPECT_EQ(read["parts"][0]["text"], text + "\n.\nlone\rCR\t\n" + text);
    EXPECT_EQ(read["parts"][1]["name"], name);
  }
}

TEST(OutgoingMime, WritesItsHeadersInOrderAndLetsNoValueBreakOut) {
  // Written raw, the CRLF would end the current header and make Bcc a header of its own.
  const std::string attack = "x\r\nBcc: spy@x.fr";
  const Json read = read_valid(build({.subject = attack,
                                      .in_reply_to = "<" + attack + ">",
                                      .references = {" <<1@x>> ", attack, "< >", repeat("y", 2000), "2@x"}},
                                     {{{attack, "text/plain" + attack, "content"}}}, R"( Martin, "Alice" )"));

  // The exact list also shows that In-Reply-To is left out altogether, since its only value was
  // unusable.
  EXPECT_THAT(read["fields"], ElementsAre("From", "Subject", "Message-ID", "User-Agent", "To", "References", "Date",
                                          "MIME-Version", "Content-Type"));
  const Json& headers = read["headers"];
  EXPECT_EQ(headers["From"], R"("Martin, \"Alice\"" <a@X.fr>)");
  EXPECT_EQ(headers["To"], R"(b@x.fr, "c:d"@x.fr)");
  // Surplus brackets and spaces are stripped from the first entry; the one with a line break, the
  // empty one and the one of 2000 characters are dropped, and the usable ones keep their order.
  EXPECT_EQ(headers["References"], "<1@x> <2@x>");
  EXPECT_EQ(headers["Date"], "Mon, 05 Jan 2026 10:00:00 +0000");
  EXPECT_THAT(headers["Message-ID"].get<std::string>(), testing::MatchesRegex("<[0-9a-f-]{36}@x.fr>"));
  EXPECT_EQ(read["parts"][1]["type"], "application/octet-stream");
  // Here the sender's name and the file's name carry the line break, and the raw bytes are
  // searched, so the result does not depend on how the parser reads them.
  EXPECT_THAT(build({}, {{{attack, "a/b", ""}}}, attack), testing::Not(HasSubstr("\nBcc")));
  // A display name equal to the address is left out, and the address stands without angle
  // brackets.
  EXPECT_THAT(build({}, {}, "a@X.fr"), testing::StartsWith("From: a@X.fr\r\n"));
}

TEST(OutgoingMime, KeepsEveryFileByteForByteWhateverItsDeclaredType) {
  const std::string mail = "Subject: inner\r\n\r\nbody\r\n";
  const std::string binary = "application/octet-stream";
  // Each row holds the declared type, the bytes and the type expected in the message. Parameters
  // are dropped and case is lowered; an empty type, a multipart, or a message/rfc822 with bare
  // line feeds, non-ASCII bytes or no headers falls back to binary. The explicit length 7 keeps
  // the zero byte at the end of the first content.
  const std::vector<std::array<std::string, 3>> files{
      {"Text/Plain; charset=latin1", std::string("a\nb\r\n\xE9\0", 7), "text/plain"},
      {"", mail, binary},
      {" Multipart/mixed; boundary=b", "--b\r\n\r\none\r\n--b\r\n\r\ntwo\r\n--b--\r\n", binary},
      {"message/rfc822", "Subject: bare line feeds\n\nbody\n", binary},
      {"message/rfc822", mail + "é", binary},
      {"message/rfc822", "not a message", binary},
  };
  OutgoingFiles outgoing{{{"inner.eml", "message/rfc822", mail}}};
  for (const auto& [declared, bytes, _] : files) outgoing.attachments.push_back({"file", declared, bytes});

  const std::string built = build({}, outgoing);
  const Json parts = read_valid(built)["parts"];

  EXPECT_EQ(parts[1]["parts"][0]["text"], "body\n");
  // The parser shows the inner message taken apart, so its exact bytes are taken from
  // forwarded_attachments instead.
  EXPECT_EQ(forwarded_attachments(built).front().bytes, mail);
  for (std::size_t index = 0; index < files.size(); ++index) {
    // Part 0 is the text and part 1 the inner message, hence the offset of 2.
    EXPECT_EQ(parts[index + 2]["data"], encode_base64(files[index][1])) << index;
    EXPECT_EQ(parts[index + 2]["type"], files[index][2]) << index;
  }
}

TEST(OutgoingMime, ShowsTheSignatureBetweenTheNewTextAndTheQuotation) {
  // The attribution line occurs twice, but only the one directly above the quoted line opens the
  // quotation, so the image goes between the two.
  EXPECT_THAT(html_body_with_signature("<b> & 'c'\r\nLe 5, Léa a écrit : \nLe 5, Léa a écrit :\r\n> \"d\"", 30, 20),
              testing::EndsWith(R"(normal">&lt;b&gt; &amp; &#39;c&#39;<br>Le 5, Léa a écrit : <br>)"
                                R"(<img src="cid:signature@fr.velmor.desktop" alt="Signature" width="30" height="20" )"
                                R"(style="display:block;width:30px;height:20px;max-width:100%;border:0"></div>)"
                                R"(Le 5, Léa a écrit :<br>&gt; &quot;d&quot;</body></html>)"));
}

TEST(OutgoingFiles, ShareOneLimitAndTheSignatureMustBeWhatItSays) {
  const auto prepare = [](OutgoingSignatureImage image, std::size_t forwarded = 0) {
    return prepare_files({.signature_image = image, .attachments = {{"../a", "", "AA=="}}},
                         {{"b", "", std::string(forwarded, 'x')}});
  };
  const OutgoingSignatureImage jpeg{"image/jpeg", "/9j/", 2400, 1};
  // Four base64 characters without padding give 3 bytes for the image, and AA== gives 1 for the
  // attachment. With kMaxOutgoingFileBytes - 4 forwarded bytes the total is exactly the limit; one
  // more byte is refused. The path in "../a" is reduced to "_a".
  EXPECT_EQ(prepare(jpeg, kMaxOutgoingFileBytes - 4).value().attachments.front().name, "_a");
  EXPECT_THAT(prepare(jpeg, kMaxOutgoingFileBytes - 3), FailsWith("message_too_large"));
  EXPECT_THAT(prepare({"image/jpeg", "/9j/", 2401, 1}), FailsWith("invalid_configuration"));
  EXPECT_THAT(prepare({"image/png", "/9j/", 1, 1}), FailsWith("invalid_configuration", HasSubstr("PNG ou JPEG")));
  // Three characters are not a whole base64 group.
  EXPECT_THAT(prepare({"image/jpeg", "/9j", 1, 1}), FailsWith("attachment_invalid"));
  // 204,801 groups of 3 bytes make 614,403 bytes, 3 more than 600 × 1024.
  EXPECT_THAT(prepare({"image/jpeg", repeat("/9j/", 204'801), 1, 1}),
              FailsWith("message_too_large", HasSubstr("600 Ko")));
  EXPECT_THAT(prepare_files({.attachments = {{"a/b", "", "A"}}}, {}),
              FailsWith("attachment_invalid", HasSubstr("« a_b »")));
}

TEST(Recipients, AreCountedOnceEachUpToAHundred) {
  EXPECT_THAT(check_recipients({.to = {" Zoé@x.fr ", " "}, .bcc = {"zoé@X.fr", "zoÉ@x.fr"}}).value().envelope,
              ElementsAre("Zoé@x.fr", "zoÉ@x.fr"));
  EXPECT_THAT(check_recipients({.to = {""}}), FailsWith("invalid_address", "Aucun destinataire."));
  EXPECT_THAT(check_recipients({.cc = {"a b@x.fr "}}), FailsWith("invalid_address", "Adresse invalide : a b@x.fr"));

  OutgoingMessage crowded{.cc = {"0@x.fr"}};
  while (crowded.to.size() < 100) crowded.to.push_back(fmt::format("{}@x.fr", crowded.to.size()));
  EXPECT_THAT(check_recipients(crowded), Succeeds());
  crowded.bcc = {"100@x.fr"};
  EXPECT_THAT(check_recipients(crowded), FailsWith("invalid_address", "100 destinataires au maximum."));
}

}  // namespace
}  // namespace velmor::test
