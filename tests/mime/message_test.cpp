/*
 * Checks how a raw message is divided into a text body, an HTML body and attachments, and how each
 * is decoded. Much of the input is malformed, and the common rule is that no content may vanish:
 * what cannot be read as a part ends up in a body or an attachment. The helper attachments() turns
 * the parts into lines of name, type and content, so that a whole message can be compared at once.
 */
#include "mime/message.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/mime_text.hpp"
#include "support/repeat.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;

// The order of the lines is the order in which the parser lists the parts, and the tests depend on
// it.
std::vector<std::string> attachments(const mime::Message& message) {
  std::vector<std::string> lines;
  for (const auto& part : message.attachments) {
    lines.push_back(fmt::format("{} {} {}", part.name, part.mime_type(), part.content));
  }
  return lines;
}

TEST(ParseMessage, ListsEveryLeafThatIsNotABody) {
  // The odd spaces and the inner multipart are there to show that an attached message is handed
  // over byte for byte and is not itself divided.
  const auto attached = "Subject:  kept \n" + multipart("mixed", {mime_part("text/plain", "inner")});
  // Plain text and HTML become the two bodies although they lie at different depths. The image,
  // the calendar, the PDF, the attached message and the part with an empty header are all listed,
  // in the order in which they stand.
  const auto message = mime::parse_message(multipart(
      "mixed", {multipart("alternative", {mime_part("text/plain", "plain"),
                                          multipart("related", {mime_part("TEXT/HTML", "<p>html"),
                                                                mime_part("image", "i", "Content-ID: <A>")}),
                                          mime_part("text/calendar", "c")}),
                mime_part("Application/PDF; name=type.pdf", "p", "Content-Disposition: inline; filename=\"a b.pdf\""),
                mime_part("message/rfc822", attached), "\r\nfooter"}));
  EXPECT_EQ(message.text(), "plain");
  EXPECT_EQ(message.html_body, "<p>html");
  // A made-up name takes its number from the place in the list: the PDF is third and has a name of
  // its own, so the next one is 4. The file name of the disposition wins over the name in the
  // type, and "image" without a subtype is completed.
  EXPECT_THAT(
      attachments(message),
      ElementsAre("piece-jointe-1 image/octet-stream i", "piece-jointe-2 text/calendar c", "a b.pdf application/pdf p",
                  "piece-jointe-4 message/rfc822 " + attached, "piece-jointe-5 application/octet-stream footer"));
  EXPECT_EQ(message.attachments.at(0).content_id, "<A>");
}

TEST(ParseMessage, TakesNoAttachedFileForTheBody) {
  // The disposition makes the first part an attachment in spite of its upper case, and a name does
  // the same for the second. The HTML is the first real body. The plain text after it comes too
  // late and is listed too, which makes three.
  const auto message =
      mime::parse_message(multipart("mixed", {mime_part("text/plain", "a", "Content-Disposition: ATTACHMENT"),
                                              mime_part("text/html; name=b.html", "b"),
                                              mime_part("text/html", "<p>le <b>corps"), mime_part("text/plain", "c")}));
  // There is no plain body here, so the text is taken from the HTML without its tags.
  EXPECT_EQ(message.text(), "le corps");
  EXPECT_EQ(message.attachments.size(), 3);
  // No text at all is told apart from an empty text: a lone PDF gives nothing, while an empty
  // message gives "".
  EXPECT_EQ(mime::parse_message(mime_part("application/pdf", "p")).text(), std::nullopt);
}

// Declared charsets are not taken literally: byte 92 under ISO-8859-1 gives a curly apostrophe,
// UTF-8 labelled us-ascii is still read as UTF-8, and a stray byte in UTF-8 becomes a replacement
// character. Base64 goes on after padding in the middle, but stops at a footer line.
TEST(ParseMessage, DecodesBodiesToUtf8) {
  for (const auto& [charset, encoding, body, expected] : std::initializer_list<std::array<std::string, 4>>{
           {"ISO-8859-1", "Quoted-Printable", "l=92=E9t=\r\n=E9", "l’été"},
           {"iso-8859-15", "base64", "pCAx\r\nMA==", "€ 10"},
           {"utf-8", "base64", "YQ==\r\nYmM=\r\nZGVm", "abcdef"},
           {"utf-8", "base64", "YQ==\r\n-- \r\nfooter", "a"},
           {"iso-2022-jp", "7bit", "\x1B$B$\"\x1B(B", "あ"},
           {"utf8", "8bit", "é\xFF", "é\uFFFD"},
           {"us-ascii", "", "é", "é"},
           {"../unknown", "unknown", "\xE9", "é"},
           {"utf-8", "x-uuencode", "begin 644 a\r\n#86)C\r\n\"9&4`\r\n`\r\nend\r\n", "abcde"},
       }) {
    // The charset is quoted because one of the samples contains slashes, which a bare parameter
    // value may not hold.
    const auto raw =
        mime_part("text/plain; charset=\"" + charset + '"', body, "Content-Transfer-Encoding: " + encoding);
    EXPECT_EQ(mime::parse_message(raw).plain_body, expected) << charset;
  }
}

TEST(ParseMessage, DecodesFileNames) {
  // Five ways of writing one name: percent-encoded pieces, raw Latin bytes, encoded words, an
  // extended form that wins over the plain one, and a plain one with a comment behind it. In the
  // last, the "filename" within the quoted value of x must not be taken for a parameter.
  for (const std::string parameters :
       {"filename*0*=utf-8''%C3%A9t; filename*1*=%C3%A9.txt", "filename=\"\xE9t\xE9.txt\"",
        "filename=\"=?utf-8?B?w6k=?= =?utf-8?B?dMOpLnR4dA==?=\"",
        "filename=ete.txt; FILENAME*=iso-8859-1'fr'%E9t%E9.txt", "x=\"; filename=a\"; filename = été.txt (note)"}) {
    const auto message =
        mime::parse_message(mime_part("text/plain", "", "Content-Disposition: attachment;\r\n " + parameters));
    EXPECT_EQ(message.attachments.at(0).name, "été.txt") << parameters;
  }
}

TEST(ParseMessage, LosesNothingOfABrokenMultipart) {
  // The separator "--b " counts despite its trailing space, while "--b2" is only text because the
  // boundary does not end there. The closing line is absent, and the last part has no blank line
  // after its header.
  const auto cut = mime::parse_message(
      "Content-Type: multipart/mixed; boundary=b\n\npreamble\n--b \nno header\n--b2\n\nx\n--b\n"
      "Content-Type: image/png\nno blank line");
  EXPECT_EQ(cut.plain_body, "no header\n--b2\n\nx");
  // The line that is no field ends the header and begins the content, so it is kept.
  EXPECT_THAT(attachments(cut), ElementsAre("piece-jointe-1 image/png no blank line"));
  // When the boundary never appears there is nothing to divide, and the whole content is shown as
  // text.
  EXPECT_EQ(mime::parse_message(mime_part("multipart/mixed; boundary=absent", "text")).plain_body, "text");
}

TEST(ParseMessage, ShowsTheFirstReadableTextOfAMalformedMessage) {
  const std::string pdf = "--b\r\nContent-Type: application/pdf; name=a.pdf\r\n\r\n%PDF\r\n";
  // Adds the outer header and the closing line, so that each sample shows the parts alone. The
  // outer boundary is always "b", which matters for the sample that uses it twice.
  const auto mixed = [](const std::string& parts) {
    return "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n" + parts + "--b--\r\n";
  };
  // What a raw message should give: its text, and its attachments as lines in the form that
  // attachments() writes.
  struct Case {
    std::string raw;
    std::optional<std::string> text;
    std::vector<std::string> attachments;
  };
  // Where an alternative turns out to hold nothing, the text that follows it must be shown as the
  // body and not listed as an attachment. An empty text part that is well formed does count as the
  // body, so there "suite" is listed.
  for (const auto& [raw, text, listed] : std::vector<Case>{
           // An empty alternative ahead of the text, as a desktop mailer writes it.
           {mixed("--b\r\nContent-Type: multipart/alternative; boundary=\"i\"\r\n\r\n--i--\r\n"
                  "--b\r\nContent-Type: text/plain\r\n\r\nBonjour\r\n" +
                  pdf),
            "Bonjour",
            {"a.pdf application/pdf %PDF"}},
           {mixed("--b\r\nContent-Type: multipart/alternative; boundary=\"i\"\r\n\r\n\r\n"
                  "--b\r\nContent-Type: text/html\r\n\r\n<p>Bonjour\r\n"),
            "Bonjour",
            {}},
           // A nested multipart that reuses its parent's boundary, which cuts it off from its own parts.
           {mixed("--b\r\nContent-Type: multipart/alternative; boundary=\"b\"\r\n\r\n"
                  "--b\r\nContent-Type: text/plain\r\n\r\nBonjour\r\n--b\r\n\r\n" +
                  pdf),
            "Bonjour",
            {"a.pdf application/pdf %PDF"}},
           // An empty message keeps its empty text, and empty leaves of a well-formed one keep their place.
           {mixed("--b\r\nContent-Type: multipart/alternative; boundary=\"i\"\r\n\r\n--i--\r\n"), "", {}},
           {mixed("--b\r\nContent-Type: text/plain\r\n\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nsuite\r\n"),
            "",
            {"piece-jointe-1 text/plain suite"}},
           // A header that is empty, as an mbox split leaves it, or missing: all is body.
           {"\r\nSome text\r\n", "Some text\r\n", {}},
           {"\r\n", "", {}},
           {"no field at all", "no field at all", {}},
           {"", "", {}},
           // A Content-Type whose type is no type and has no subtype cannot be read, which makes it plain text.
           {"Content-Type: application-x-gzip; name=document.xml.gz\r\n\r\nblah blah blah", "blah blah blah", {}},
           {mixed("--b\r\nContent-Type: text/plain\r\n\r\nBonjour\r\n"
                  "--b\r\nContent-Type: application-x-gzip; name=document.xml.gz\r\n\r\nblah\r\n"
                  "--b\r\nContent-Type: application; name=a\r\n\r\n%PDF\r\n"),
            "Bonjour",
            {"document.xml.gz text/plain blah", "a application/octet-stream %PDF"}},
       }) {
    const auto message = mime::parse_message(raw);
    EXPECT_EQ(message.text(), text) << raw;
    EXPECT_EQ(attachments(message), listed) << raw;
  }
}

TEST(ParseMessage, LeavesTooManyLevelsOrPartsUndivided) {
  // Each level has a boundary of its own, so every one of the 20,000 could really be opened, and a
  // parser that called itself for each would run out of stack.
  std::string nested;
  for (int i = 0; i < 20'000; ++i) nested += fmt::format("Content-Type: multipart/mixed; boundary={0}\n\n--{0}\n", i);
  // Beyond the deepest level that is divided, the rest is kept as the content of one attachment,
  // and so its end is still "deep".
  EXPECT_THAT(mime::parse_message(nested + "\ndeep").attachments.at(0).content, testing::EndsWith("deep"));

  const auto crowded =
      mime::parse_message(mime_part("multipart/mixed; boundary=b", repeat("--b\n\nx\n", 500'000) + "last"));
  // Half a million parts must not become as many attachments. The last one takes in everything
  // that was left undivided, which the check of its ending shows.
  EXPECT_LT(crowded.attachments.size(), 5'000);
  EXPECT_THAT(crowded.attachments.back().content, testing::EndsWith("last"));
}

}  // namespace
}  // namespace velmor::test
