/*
 * Checks the HTML parser by writing its trees as text outlines and comparing them with those of
 * parse5, or with outlines given here where the two are meant to differ. Further tests feed it
 * huge hostile inputs, whose tree must stay bounded while the closing text survives, and check the
 * plain text that is made from the markup.
 */
#include "html/parser.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "html/plain_text.hpp"
#include "support/corpora.hpp"
#include "support/html_outline.hpp"
#include "support/repeat.hpp"

namespace velmor::test {
namespace {

using namespace std::string_literals;

TEST_F(Corpora, HtmlGivesTheTreesOfParse5) {
  expect_the_trees_of_parse5(html_trees());
  expect_the_trees_of_parse5(hostile_html());
}

TEST(HtmlParser, RepairsMarkupAsParse5Does) {
  // The first sample contains a NUL character. Its "s" suffix keeps the full length, where a plain
  // literal would be cut at that point.
  expect_the_trees_of_parse5({
      "<!DOCTYPE html><HTML><head><title>a<b>&amp;</title><meta x></head><body bgcolor=red>c\r\nd\0</body>e"s,
      "<A HREF='?a&copy=1&amp;b' href=x b c = \"d\"/>&notit; &#x80;&#0;&#1114112;&zz; < </",
      "<!--><!-- a --!><?b></ c><!-- d --",
      "<b>1<p>2<i>3</b>4</i>5<a>6<div>7<a>8",
      "<p><b><b><b><b>1<p>2<ul><li>3<li><dl><dt>4<dd>5</ul></p></br><h1><h2>6</h1>7",
      "<table>a<col><caption>b<tr><b>c<td><select><option>d<td><table><input type=hidden><form></table></table>e",
      "<script><!--<script></script>--></script><style><a></STYLE ><pre>\n\na</pre><textarea>\n&lt;</textarea>",
      "<svg><style><![CDATA[<a>]]></style><title><b>1</b></title><g/><p>2<math><mi><mglyph><i>3",
      "<template><td>1</template><noscript><image></noscript><ruby>2<rt>3<rt>4</ruby><plaintext></plaintext>",
      "<table> </>x&am</>p;<tr> </>",
  });
}

TEST(HtmlParser, FollowsTheStandardWhereParse5DoesNot) {
  // An svg is not allowed directly in a table, so it is moved in front of it. Inside desc the
  // current element is still foreign, which makes the CDATA section text: its "x" and the one
  // after it give "xx".
  EXPECT_EQ(html_outline("<table><svg><desc><![CDATA[x]]>x"), "⟦svg:svg|⟦svg:desc|xx⟧⟧⟦table|⟧");
  // The end tag closes the caption but cannot reach the table through the template around it, so
  // the "x" that follows stays in the template.
  EXPECT_EQ(html_outline("<table><template><caption></table>x"), "⟦table|⟦template|⟦caption|⟧x⟧⟧");
  // parse5 takes a run of NULs in foreign content for one character, and does not count "search" as special.
  EXPECT_EQ(html_outline(std::string("<svg>\0\0", 7)), "⟦svg:svg|\uFFFD\uFFFD⟧");
  // The search for an open li to close stops at the search element, so the second li is nested
  // instead of becoming a sibling.
  EXPECT_EQ(html_outline("<li><search><li>"), "⟦li|⟦search|⟦li|⟧⟧⟧");
  // parse5 ends a row at the end tag of a section that is not open, lets a table scope run past a template, and
  // does not gather the text that stands directly in a template.
  EXPECT_EQ(html_outline("<table><tr></thead><style>"), "⟦table|⟦tbody|⟦tr|⟦style|⟧⟧⟧⟧");
  // Seen from inside the template no table is open, so the second table tag is ignored.
  EXPECT_EQ(html_outline("<table><template><thead><table>"), "⟦table|⟦template|⟦thead|⟧⟧⟧");
  EXPECT_EQ(html_outline("<template><thead><a></table>\n"), "⟦template|⟦thead|⟧⟦a|⟧\n⟧");
}

TEST(HtmlParser, BoundsTheTreeAndKeepsTheTextOfHostileInput) {
  // 400 open b elements, each with a title of its own, because the standard keeps at most three
  // identical ones to reopen. Every new paragraph would reopen them all: 400 times 100,000 is 40
  // million elements if nothing held the tree back.
  std::string formatting;
  std::string attributes;
  for (int i = 0; i < 400; ++i) formatting += fmt::format("<b title={}>", i);
  for (int i = 0; i < 100'000; ++i) attributes += fmt::format(" a{}", i);
  for (const auto& hostile : {
           repeat("<div>", 1'000'000),
           repeat("<table><td>", 100'000),
           repeat("<svg><g>", 100'000),
           "<p>" + formatting + repeat("<p>x", 100'000),
           "<p><b title=" + repeat("x", 100'000) + ">" + repeat("<p>x", 100'000),
           repeat("<span>", 500) + repeat("</x>", 200'000),
           "<p" + attributes + ">",
       }) {
    // The same ending for each input: the script's text must stay hidden and "end" must still come
    // out, however much of the nesting was given up.
    const auto input = hostile + "<script>hidden</script>end";
    // The million div tags alone are 5,000,000 bytes of input, so the outline has to be smaller
    // than what went in.
    EXPECT_LT(html_outline(input).size(), 3'000'000) << hostile.substr(0, 40);
    EXPECT_THAT(html::plain_text(input), testing::AllOf(testing::EndsWith("end"), Not(testing::HasSubstr("hidden"))));
  }
}

TEST(PlainText, KeepsWhatAReaderSees) {
  // Title, style and comment disappear, and spaces collapse except within pre. Blocks are set
  // apart by an empty line, cells by a space and rows by a line break. The empty div at the end
  // adds nothing.
  EXPECT_EQ(html::plain_text("<title>T</title><style>p{}</style>\n<h1> Un\n <b>ti</b>tre </h1><p>a<br>b&eacute;</p>"
                             "<table><tr><td>1<td>2<tr><td>3</table><pre>x\n  y</pre><!-- c --><div><br></div>"),
            "Un titre\n\na\nbé\n\n1 2\n3\n\nx\n  y");
}

}  // namespace
}  // namespace velmor::test
