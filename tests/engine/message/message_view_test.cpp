/*
 * Builds raw messages from small MIME parts, turns each into a view and checks what a reader would
 * see: the HTML with its pictures set inline, the plain text, the preview and the list of
 * attachments. Most tests turn on one question, whether a part is shown in the document or listed
 * as an attachment. The last one opens a whole corpus of messages and asks only that each gives
 * something to show in valid UTF-8.
 */
#include "engine/message/message_view.hpp"

#include <gmock/gmock.h>

#include "base/base64.hpp"
#include "base/text.hpp"
#include "support/corpora.hpp"
#include "support/mime_text.hpp"
#include "support/pictures.hpp"
#include "support/repeat.hpp"
#include "support/temp_dir.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

MessageView view_of(std::string raw) { return build_message_view(1, {std::move(raw)}, std::nullopt).value(); }

// The Content-ID stands in angle brackets, while the HTML cites it as cid: without them.
std::string image(const std::string& id, std::string_view bytes, std::string_view type = "image/gif") {
  return mime_part(type, bytes, "Content-ID: <" + id + ">");
}

std::vector<std::string> listed(const MessageView& view) {
  std::vector<std::string> names;
  for (const auto& attachment : view.attachments) names.push_back(attachment.name);
  return names;
}

TEST(MessageView, HidesAnImageOnlyWhenTheDocumentShowsItAndItHasNoName) {
  const auto html = mime_part("text/html", "<img src=cid:shown><img src=cid:named><img src=cid:other>");
  // "Shown" is cited as "shown" and declares no subtype, yet it is shown as PNG. The PDF is cited
  // too but is no image, so its tag loses the source.
  const auto view = view_of(multipart(
      "related", {html, image("Shown", png(1, 1), "IMAGE"), image("named", gif(1, 1), "image/gif; name=b.gif"),
                  image("uncited", png(1, 1)), image("other", "d", "application/pdf")}));
  EXPECT_THAT(*view.html,
              HasSubstr(fmt::format(R"(<img src="data:image/png;base64,{}"><img src="data:image/gif;base64,{}"><img>)",
                                    encode_base64(png(1, 1)), encode_base64(gif(1, 1)))));
  // The number in a made-up name is the part's place among all the attachments, hidden and named
  // ones included: "uncited" is third, "other" fourth.
  EXPECT_THAT(listed(view), ElementsAre("b.gif", "piece-jointe-3", "piece-jointe-4"));

  const auto text_only = view_of(multipart("mixed", {mime_part("text/plain", "t"), image("a", png(1, 1))}));
  EXPECT_EQ(text_only.html, std::nullopt);
  EXPECT_THAT(listed(text_only), ElementsAre("piece-jointe-1"));
}

TEST(MessageView, ListsTheImagesThatDoNotFit) {
  const auto mebibytes = [](std::size_t count) {
    const auto header = png(1, 1);
    // Fills up behind a real PNG header, so the picture can still be measured as 1 by 1 while it
    // has the exact size wanted.
    return header + std::string(count * 1024 * 1024 - header.size(), 'x');
  };
  const auto view =
      view_of(multipart("related", {mime_part("text/html", "<img src=cid:a><img src=cid:b><img src=cid:c>"),
                                    image("a", mebibytes(6)), image("b", mebibytes(5)), image("c", mebibytes(4))}));
  // 6 and 4 MiB fit together, 6 and 5 do not. Passing over the second picture does not stop the
  // third from being shown.
  EXPECT_THAT(listed(view), ElementsAre("piece-jointe-2"));
}

TEST(MessageView, ShowsOnlyThePicturesItCouldMeasureAndListsTheOthers) {
  // Five groups each draw the one before ten times, so this short text asks for 10^5 = 100,000
  // circles.
  const std::string nested_uses =
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"><defs><circle id="c0" r="1"/>)"
      R"(<g id="c1">)" +
      repeat(R"(<use xlink:href="#c0"/>)", 10) + R"(</g><g id="c2">)" + repeat(R"(<use xlink:href="#c1"/>)", 10) +
      R"(</g><g id="c3">)" + repeat(R"(<use xlink:href="#c2"/>)", 10) + R"(</g><g id="c4">)" +
      repeat(R"(<use xlink:href="#c3"/>)", 10) + R"(</g><g id="c5">)" + repeat(R"(<use xlink:href="#c4"/>)", 10) +
      R"(</g></defs><use xlink:href="#c5"/></svg>)";
  const std::string drawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"/>)";
  const auto html = mime_part("text/html",
                              "<img alt=A src=cid:photo><img alt=B src=cid:huge><img alt=C src=cid:uses>"
                              "<img alt=D src=cid:drawing><img alt=E src=cid:bitmap>");
  const auto view = view_of(
      multipart("related", {html, image("photo", jpeg(4'000, 3'000), "image/jpeg"), image("huge", png(16'000, 16'000)),
                            image("uses", nested_uses, "image/svg+xml"), image("drawing", drawing, "image/svg+xml"),
                            image("bitmap", "BM\x36\0\0\0", "image/bmp")}));
  const auto body = view.html->substr(view.html->find("<body>"));
  // The first piece is what precedes the first image, hence six pieces for five images, with A at
  // index 1.
  const auto images = split(body, "<img ");
  ASSERT_EQ(images.size(), 6);
  EXPECT_THAT(images[1], StartsWith(R"(alt="A" src="data:image/jpeg;base64,)"));
  EXPECT_THAT(images[2], StartsWith(R"(alt="B">)"));
  EXPECT_THAT(images[3], StartsWith(R"(alt="C">)"));
  // The drawing is shown as a PNG, not as the SVG that was sent.
  EXPECT_THAT(images[4], StartsWith(R"(alt="D" src="data:image/png;base64,)"));
  EXPECT_THAT(images[5], StartsWith(R"(alt="E">)"));
  EXPECT_THAT(listed(view), ElementsAre("piece-jointe-2", "piece-jointe-3", "piece-jointe-5"));
}

TEST(MessageView, CutsThePreviewBeforeCollapsingIt) {
  const auto preview = [](const std::string& text) { return view_of(mime_part("text/plain", text)).preview; };
  EXPECT_EQ(preview(repeat("é", 90)), repeat("é", 90));
  // An "é" takes two bytes. 90 of them make 180 and stay whole; 91 make 182 and are cut to 88, or
  // 176 bytes, since half a letter cannot fill the last place before the dots.
  EXPECT_EQ(preview(repeat("é", 91)), repeat("é", 88) + "...");
  // Collapsed first, the text would be "a b c" and need no cut. Because the cut comes first, "c"
  // is lost among the spaces.
  EXPECT_EQ(preview("\r\n a\u00A0\t b" + repeat(" ", 200) + "c"), "a b ...");
}

TEST(MessageView, OpensAMillionNestedElements) {
  // A walk that called itself for each level could run out of stack here.
  const auto view = view_of(mime_part("text/html", repeat("<div>", 1'000'000) + "fond"));
  EXPECT_THAT(*view.html, HasSubstr("<div>fond</div>"));
  EXPECT_EQ(view.text, "fond");
}

TEST(MessageView, SaysWhenItShowsOnlyTheStartOfTheMessageOutsideItsDocument) {
  // About 600,000 bytes of paragraphs, more than is shown.
  const auto cut = view_of(mime_part("text/html", repeat("<p>mot</p>", 60'000)));
  EXPECT_TRUE(cut.truncated);
  EXPECT_THAT(*cut.html, HasSubstr("<body><p>mot</p>"));
  EXPECT_THAT(*cut.html, Not(HasSubstr("<wbr>")));
  // The message's own notice is only its text.
  const auto imitated = view_of(mime_part("text/html", "<p>Ce message est trop long pour être affiché en entier.</p>"));
  EXPECT_FALSE(imitated.truncated);
}

TEST(MessageView, OpensAMessageWithoutHeaderAsABodyFromNoOne) {
  // The first text has an empty header, ended by its blank line. The second has neither, and its
  // first line must not be taken for a header.
  for (const std::string raw : {"\r\nSome text\r\n", "Some text"}) {
    const auto view = view_of(raw);
    EXPECT_EQ(view.subject + view.from_name + view.from_address + view.date, "") << raw;
    EXPECT_EQ(view.text, raw.substr(raw.find('S')));
    EXPECT_EQ(view.preview, "Some text");
    EXPECT_THAT(view.attachments, testing::IsEmpty());
  }
  // These two bytes are not valid UTF-8, so each is read as one character: 0xFF is ÿ and 0xFE is
  // þ.
  EXPECT_EQ(view_of("\xFF\xFE").text, "ÿþ");
}

TEST_F(Corpora, EveryMessageOpensWithSomethingToShow) {
  for (const auto& file : messages()) {
    const auto view = view_of(read_file(file));
    EXPECT_TRUE(view.text || !view.attachments.empty()) << file;
    EXPECT_TRUE(is_valid_utf8(view.subject + view.from_name + view.text.value_or("") + join(listed(view), ""))) << file;
  }
}

}  // namespace
}  // namespace velmor::test
