/*
 * Checks the layer that iCalendar and vCard texts share, from single lines up to components.
 * Unfolding turns stored text into one line per property, parsing splits such a line into name,
 * parameters and value, and folding writes lines back. A ContentObject finds the components in a
 * text and replaces properties in one of them. Several tests read their own output again, since a
 * written line must mean the same to the next reader.
 */
#include <gmock/gmock.h>

#include "engine/dav/content/content_object.hpp"
#include "engine/dav/samples.hpp"

namespace velmor::test {
namespace {

using namespace dav;
using testing::ElementsAre;

TEST(ContentLines, UnfoldWhateverTheLineEndsAndDropOnlyTheFoldsOwnBlank) {
  // A fold takes away one blank, so "x" and "  y" give "x y". CRLF, LF and a lone CR all end a
  // line, an empty line stays, and the last line end goes.
  EXPECT_EQ(unfold_content_lines("A:x\r\n  y\n\tz\rB:1\n\nC:2\r\n"), "A:x yz\nB:1\n\nC:2");
}

TEST(ContentLines, GoOnAfterTheSoftLineBreaksOfQuotedPrintableAlone) {
  // The value of NOTE runs over two soft breaks and loses both "=" signs, while X and Y, not being
  // quoted-printable, keep theirs.
  EXPECT_EQ(unfold_content_lines("NOTE;ENCODING=quoted-printable:a=\r\nb=\n=3D\r\nX:c=\r\nY:d="),
            "NOTE;ENCODING=quoted-printable:ab=3D\nX:c=\nY:d=");
  // Nor does a value swallow the end of its card.
  EXPECT_EQ(unfold_content_lines("N;QUOTED-PRINTABLE:a=\r\nEND:VCARD\r\nNOTE;QUOTED-PRINTABLE:b="),
            "N;QUOTED-PRINTABLE:a=\nEND:VCARD\nNOTE;QUOTED-PRINTABLE:b=");
  // Lower-case digits decode too; =G1 and the cut =4 are no codes and stay as text.
  EXPECT_EQ(decode_quoted_printable("=C3=A9=3d=20=G1 =4"), "é= =G1 =4");
  EXPECT_EQ(decode_quoted_printable("Fin="), "Fin");
}

TEST(ContentLines, BeginTheValueAtTheFirstColonOutsideQuotes) {
  const auto line = parse_content_line(R"(item1.DESCRIPTION;ALTREP="cid:a;b.c";LANGUAGE=fr:10:00 "sharp")");
  EXPECT_EQ(line.name(), "DESCRIPTION");
  EXPECT_THAT(line.parameters(), ElementsAre(R"(ALTREP="cid:a;b.c")", "LANGUAGE=fr"));
  EXPECT_EQ(line.value(), R"(10:00 "sharp")");
  // A quote that never closes does not hide the colon, or the line would have no value.
  EXPECT_EQ(parse_content_line(R"(NOTE;X="open:text)").value(), "text");
  EXPECT_EQ(parse_content_line("NOTE").name(), "");
}

TEST(ContentLines, UnescapeInOnePassWhatTheyEscape) {
  const std::string text = "C:\\new; a,b\nend\\";
  EXPECT_EQ(escape_ical_text(text + "\r"), R"(C:\\new\; a\,b\nend\\)");
  EXPECT_EQ(unescape_text(escape_ical_text(text)), text);
  // A sequence that is no escape, such as \: or a backslash at the end, is kept whole.
  EXPECT_EQ(unescape_text(R"(a\Nb\:c\)"), "a\nb\\:c\\");
  // In c\\; the backslashes escape each other, so the semicolon after them does separate, and an
  // empty last part follows.
  EXPECT_THAT(split_structured_value(R"(a\;b;c\\;)"), ElementsAre(R"(a\;b)", R"(c\\)", ""));
}

TEST(ContentLines, FoldAt75OctetsAndNeverInsideACharacter) {
  const auto fold = [](const std::string& line) { return fold_content_lines(Texts{line}); };
  const std::string a74(74, 'a');
  EXPECT_EQ(fold(a74 + "b"), a74 + "b\r\n");
  // Of these 150 octets 75 fill the first line; the next has its blank and 74 more, which leaves
  // "c" for a third.
  EXPECT_EQ(fold(a74 + "b" + a74 + "c"), a74 + "b\r\n " + a74 + "\r\n c\r\n");
  // "é" takes two octets and would end at 76, so it moves to the next line whole.
  EXPECT_EQ(fold(a74 + "é"), a74 + "\r\n é\r\n");
  // No byte here begins a character, yet the line must still be cut without losing any.
  const std::string broken(200, '\x80');
  EXPECT_EQ(unfold_content_lines(fold(broken)), broken);
}

TEST(ContentLines, FoldALineThatBeginsWithABlankSoThatItStaysALine) {
  // A server's blank line followed by a fold: its second line begins with a space.
  const std::string unfolded = unfold_content_lines("END:VEVENT\r\n\r\n  x\r\nEND:VCALENDAR\r\n");
  ASSERT_EQ(unfolded, "END:VEVENT\n x\nEND:VCALENDAR");
  const std::vector<ContentLine> lines = split_content_lines(unfolded);
  Texts texts;
  for (const ContentLine& line : lines) texts.emplace_back(line.text());
  // Written plainly, " x" would be read as a fold of END:VEVENT and vanish into it.
  EXPECT_EQ(unfold_content_lines(fold_content_lines(texts)), unfolded);
  EXPECT_EQ(unfold_content_lines(fold_content_lines(Texts{"\t" + std::string(200, 'a')})),
            "\t" + std::string(200, 'a'));
}

TEST(ContentObject, ReplacesAComponentsOwnPropertiesAndLeavesEveryOtherLine) {
  const std::string text =
      crlf("A:out|begin:vevent|g.a;P=1:1|X-K:k|B:2|A:3|BEGIN:VALARM|A:in|C:in|END:VALARM|END:VEVENT");
  ContentObject object(text);
  // Names match whatever their case, group or parameters, so g.a and A:3 both give way to the new
  // lines, at the place of the first. An empty list removes B, and C, which had no line, goes in
  // before the nested alarm, whose own A and C stay.
  object.replace_component(object.components("VEVENT").at(0), {{"A", {"A:x", "A:y"}}, {"B", {}}, {"C", {"C:new"}}});
  EXPECT_EQ(object.folded(),
            crlf("A:out|begin:vevent|A:x|A:y|X-K:k|C:new|BEGIN:VALARM|A:in|C:in|END:VALARM|END:VEVENT"));
}

TEST(ContentObject, GivesBackTheLinesThatItDidNotChangeAsTheyCame) {
  const std::string long_line = "X-LONG:" + std::string(100, 'x');
  const std::string text = "BEGIN:VCARD\nFN:An\r\n na\r\n" + long_line + "\r\nNOTE:a\r\nNOTE:b\r\nEND:VCARD";
  ContentObject object(text);
  object.replace_component(object.components("VCARD").at(0), {{"NOTE", {"NOTE:b", "NOTE:c"}}, {"FN", {"FN:Anne"}}});
  // The long line stays unfolded because it came so, and NOTE:b is kept although NOTE:a before it
  // goes. Line ends become CRLF throughout.
  EXPECT_EQ(object.folded(), "BEGIN:VCARD\r\nFN:Anne\r\n" + long_line + "\r\nNOTE:b\r\nNOTE:c\r\nEND:VCARD\r\n");
  object.replace_component(object.components("VCARD").at(0), {{"NOTE", {"NOTE:" + std::string(80, 'n')}}});
  // A new line is folded: "NOTE:" and 70 letters make 75 octets.
  EXPECT_THAT(object.folded(), testing::HasSubstr(long_line + "\r\nNOTE:" + std::string(70, 'n') + "\r\n n"));
}

TEST(ContentObject, WritesNoLineAfterAValueThatOnlyTheEndOfItsComponentEnded) {
  // The second N goes where the first stood, as it came, and an empty line ends its value before the next.
  const std::string text = crlf("BEGIN:VCARD|N:a|TEL:1|N;QUOTED-PRINTABLE:b=|END:VCARD");
  ContentObject object(text);
  object.replace_component(object.components("VCARD").at(0), {{"N", {"N:c", "N;QUOTED-PRINTABLE:b="}}, {"X", {"X:2"}}});
  const std::string saved = object.folded();
  // Without the empty line, the "=" at the end of the moved N would join TEL:1 to the name.
  EXPECT_EQ(saved, crlf("BEGIN:VCARD|N:c|N;QUOTED-PRINTABLE:b=||TEL:1|X:2|END:VCARD"));
  const ContentObject again(saved);
  const Properties card = again.components("VCARD").at(0).properties;
  EXPECT_EQ(text_property(card, "TEL"), "1");
  EXPECT_EQ(std::ranges::count_if(card, [](const ContentLine& line) { return line.value() == "b"; }), 1);
}

TEST(ContentObject, HoldsOnlyCompleteComponents) {
  // Only the inner component with A:2 is whole. The one around it and the last never count as
  // closed, and "V " with its blank is another name.
  const std::string text = crlf("END:V|BEGIN:V|A:1|BEGIN:V|A:2|END:V|BEGIN:V |A:3|END:V|BEGIN:V|A:4");
  const ContentObject object(text);
  const auto components = object.components("V");
  ASSERT_EQ(components.size(), 1U);
  EXPECT_EQ(text_property(components[0].properties, "a"), "2");
}

}  // namespace
}  // namespace velmor::test
