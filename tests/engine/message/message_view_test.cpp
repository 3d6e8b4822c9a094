#include "engine/message/message_view.hpp"

#include <gmock/gmock.h>

#include "base/text.hpp"
#include "support/corpora.hpp"
#include "support/mime_text.hpp"
#include "support/repeat.hpp"
#include "support/temp_dir.hpp"

namespace velmor::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

MessageView view_of(std::string raw) { return build_message_view(1, {std::move(raw)}, std::nullopt).value(); }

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
  const auto view =
      view_of(multipart("related", {html, image("Shown", "a", "IMAGE"), image("named", "b", "image/gif; name=b.gif"),
                                    image("uncited", "c"), image("other", "d", "application/pdf")}));
  EXPECT_THAT(*view.html,
              HasSubstr(R"(<img src="data:image/png;base64,YQ=="><img src="data:image/gif;base64,Yg=="><img>)"));
  EXPECT_THAT(listed(view), ElementsAre("b.gif", "piece-jointe-3", "piece-jointe-4"));

  const auto text_only = view_of(multipart("mixed", {mime_part("text/plain", "t"), image("a", "a")}));
  EXPECT_EQ(text_only.html, std::nullopt);
  EXPECT_THAT(listed(text_only), ElementsAre("piece-jointe-1"));
}

TEST(MessageView, ListsTheImagesThatDoNotFit) {
  const auto mebibytes = [](std::size_t count) { return std::string(count * 1024 * 1024, 'x'); };
  const auto view =
      view_of(multipart("related", {mime_part("text/html", "<img src=cid:a><img src=cid:b><img src=cid:c>"),
                                    image("a", mebibytes(6)), image("b", mebibytes(5)), image("c", mebibytes(4))}));
  EXPECT_THAT(listed(view), ElementsAre("piece-jointe-2"));
}

TEST(MessageView, CutsThePreviewBeforeCollapsingIt) {
  const auto preview = [](const std::string& text) { return view_of(mime_part("text/plain", text)).preview; };
  EXPECT_EQ(preview(repeat("é", 90)), repeat("é", 90));
  EXPECT_EQ(preview(repeat("é", 91)), repeat("é", 88) + "...");
  EXPECT_EQ(preview("\r\n a\u00A0\t b" + repeat(" ", 200) + "c"), "a b ...");
}

TEST(MessageView, OpensAMillionNestedElements) {
  const auto view = view_of(mime_part("text/html", repeat("<div>", 1'000'000) + "fond"));
  EXPECT_THAT(*view.html, HasSubstr("<div>fond</div>"));
  EXPECT_EQ(view.text, "fond");
}

TEST(MessageView, SaysWhenItShowsOnlyTheStartOfTheMessageOutsideItsDocument) {
  const auto cut = view_of(mime_part("text/html", repeat("<p>mot</p>", 60'000)));
  EXPECT_TRUE(cut.truncated);
  EXPECT_THAT(*cut.html, HasSubstr("<body><p>mot</p>"));
  EXPECT_THAT(*cut.html, Not(HasSubstr("<wbr>")));
  // The message's own notice is only its text.
  const auto imitated = view_of(mime_part("text/html", "<p>Ce message est trop long pour être affiché en entier.</p>"));
  EXPECT_FALSE(imitated.truncated);
}

TEST(MessageView, OpensAMessageWithoutHeaderAsABodyFromNoOne) {
  for (const std::string raw : {"\r\nSome text\r\n", "Some text"}) {
    const auto view = view_of(raw);
    EXPECT_EQ(view.subject + view.from_name + view.from_address + view.date, "") << raw;
    EXPECT_EQ(view.text, raw.substr(raw.find('S')));
    EXPECT_EQ(view.preview, "Some text");
    EXPECT_THAT(view.attachments, testing::IsEmpty());
  }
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
