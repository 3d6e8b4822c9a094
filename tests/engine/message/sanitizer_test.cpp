/*
 * Checks that a message's HTML comes out with only harmless elements, attributes, styles and
 * images, and within bounds on size, elements and pixels. Fragments go through sanitize_html, and
 * the style filter is also called directly. Inline images are embedded from a map, while remote
 * ones are either blocked or replaced by numbered placeholders whose URLs are returned for a later
 * fetch. The last test parses the output again and judges it by the policy's own functions.
 */
#include "engine/message/sanitizer.hpp"

#include <gmock/gmock.h>

#include "base/base64.hpp"
#include "base/text.hpp"
#include "css/tokenizer.hpp"
#include "engine/message/html_policy.hpp"
#include "engine/message/style_filter.hpp"
#include "html/parser.hpp"
#include "support/corpora.hpp"
#include "support/html_outline.hpp"
#include "support/pictures.hpp"
#include "support/repeat.hpp"

namespace velmor::test {
namespace {

using html::operator""_tag;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

void expect_sanitized(std::initializer_list<std::pair<std::string_view, std::string_view>> cases) {
  for (const auto& [input, expected] : cases) EXPECT_EQ(sanitize_html(input, {}, RemoteImages::Blocked).html, expected);
}

TEST(Sanitizer, KeepsOnlyPresentationalElements) {
  // A refused element is either unwrapped or dropped with its content: form, tfoot and svg leave
  // their text behind, while script and template leave nothing. The content of noscript is kept as
  // ordinary markup.
  expect_sanitized({
      {"", ""},
      {"<title>T</title><body bgcolor=red><!--[if mso]><p>c<![endif]--><script>s</script><form><b>x</b></form>",
       "T<b>x</b>"},
      {"<style media=all>a>b{color:red}</style>&nbsp;é«<&>\"", "<style>a>b{color:red}</style>&nbsp;é«&lt;&amp;&gt;\""},
      {"<table><tfoot><tr><td>1", "<table><tr><td>1</td></tr></table>"},
      {"<svg><a href=http://x.fr>a</a><script>s</script><foreignObject><p>b", "a<p>b</p>"},
      {"<template><p>hidden</template><noscript><p>shown</noscript>", "<p>shown</p>"},
      // Text that was inert where it stood must not become markup where it lands.
      {"<xmp><img src=x></xmp><svg><style>&lt;/style>&lt;img></style></svg><iframe><p></iframe>",
       "&lt;img src=x&gt;&lt;/style&gt;&lt;img&gt;&lt;p&gt;"},
  });
}

TEST(Sanitizer, KeepsOnlyHarmlessAttributes) {
  // An attribute is judged with its element, so colspan goes from p and stays on td. URLs are
  // judged once decoded: &#9; is a tab inside a script scheme. A link whose href is refused still
  // gets its rel, which replaces the message's own.
  expect_sanitized({
      {"<p onclick=x class=c id=i data-x=1 href=http://x.fr colspan=2 ALIGN=left title='\"&'>",
       R"(<p align="left" title="&quot;&amp;"></p>)"},
      {"<table background=http://x.fr bgcolor=red><td colspan=2 scope=row>",
       R"(<table bgcolor="red"><tbody><tr><td colspan="2"></td></tr></tbody></table>)"},
      {"<a href=MAILTO:j@x.fr rel=opener target=_top>", R"(<a href="MAILTO:j@x.fr" rel="noopener noreferrer"></a>)"},
      {"<a href=' java&#9;script:x'>", R"(<a rel="noopener noreferrer"></a>)"},
      {"<a href=//x.fr>", R"(<a rel="noopener noreferrer"></a>)"},
      {"<b style='color: red;background:URL(x);width:expression(1); top:0;'>", R"(<b style="color: red; top:0;"></b>)"},
      {"<b style='@import x'>", R"(<b style=""></b>)"},
  });
}

// A declaration goes or stays whole. What counts is what a token means once its escapes are
// decoded: \75 is u, so \75rl(x) is url(x).
TEST(StyleFilter, DropsWhatLoadsOrRunsHoweverItIsWritten) {
  // A declaration ends at a semicolon outside brackets, so url(x;y) and f(a{b;url(x)}c) each lie
  // within one. A name that loads does no harm inside a string or a comment, or as a plain word in
  // a value, like behavior in font.
  const std::pair<std::string_view, std::string_view> declarations[] = {
      {"color: red;background:URL(x);width:expression(1); top:0;", "color: red; top:0;"},
      {R"(border-image: \75rl(x); color: red)", " color: red"},
      {R"(color:red;b\61 ckground:\55 RL( "x" ))", "color:red;"},
      {"background:-webkit-image-set('a.png' 1x);margin:0", "margin:0"},
      {"background:image-set(\"a.png\" 1x, url(b.png) 2x)", ""},
      {"background: -webkit-cross-fade(url(a), url(b), 50%); x: image('a')", ""},
      {"behavior: url(a.htc); -moz-binding: url(b.xml#c); -ms-behavior: x; font: 12px behavior",
       " font: 12px behavior"},
      {R"(b\65havior: x)", ""},
      {"background: url(data:image/png;base64,AAA); color: red", " color: red"},
      {"background: url(x;y) red; color: blue", " color: blue"},
      {"@import 'x'", ""},
      {"color: red; background: url(x", "color: red;"},
      {"content: 'url(x)'; /* url(y) */ color: red", "content: 'url(x)'; /* url(y) */ color: red"},
      {"font-family: f(a{b;url(x)}c); color: red", " color: red"},
      {"", ""},
      {"color: red", "color: red"},
  };
  for (const auto& [style, kept] : declarations) EXPECT_EQ(filter_css_declarations(style), kept) << style;

  // In a sheet the declaration goes but its rule stays, even empty, as q{}. An @import goes up to
  // its semicolon, @-moz-document with its whole block, and a rule whose selector holds a URL goes
  // entirely.
  const std::pair<std::string_view, std::string_view> sheets[] = {
      {"@import url(a.css); @IMPORT 'b.css' screen; p{color:red}", " p{color:red}"},
      {R"(@\69mport 'a.css';p{})", "p{}"},
      {"@font-face{font-family:f;src:url(f.woff)} p{font-family:f}", "@font-face{font-family:f;} p{font-family:f}"},
      {"@media print{a{background:url(x);color:red}b{x:y}}", "@media print{a{color:red}b{x:y}}"},
      {"@-moz-document url-prefix(){p{color:red}} i{}", " i{}"},
      {"a[title=url(x)]{color:red}b{}", "b{}"},
      {R"(p{color:red;background:\75rl(x)})", "p{color:red;}"},
      {"p{a:b}}q{background:url(x)}", "p{a:b}}q{}"},
      {"<!-- p{color:red} -->", "<!-- p{color:red} -->"},
      {"p{--x:{background:url(x)};color:red}", "p{--x:{};color:red}"},
      {"p{-moz-binding:x;color:red;behavior:y}q{width:expression(1);background:-webkit-image-set('a' 1x)}",
       "p{color:red;}q{}"},
  };
  for (const auto& [sheet, kept] : sheets) EXPECT_EQ(filter_style_sheet(sheet, sheet.size()).text, kept) << sheet;
}

TEST(Sanitizer, FiltersStyleSheetsAndStyleAttributesAlike) {
  expect_sanitized({
      {"<style>@import 'x';p{background:\\75rl(x);color:red}</style><p style='background:image-set(\"a\" 1x);top:0'>",
       "<style>p{color:red}</style><p style=\"top:0\"></p>"},
  });
}

TEST(Sanitizer, EmbedsBlocksOrCollectsEachImage) {
  const InlineImageMap images{{"logo", {{"data:L"}, 3}}, {"unused", {{"data:U"}, 4}}};
  const auto png = encode_base64(test::png(2, 2));
  // The second image imitates a placeholder, which a message must not be able to do, so it loses
  // its source. The first and last remote sources differ only by spaces and must share one
  // placeholder.
  const auto input = "<img src='CID:<Logo>'><img src=cid:velmor-remote-0><img src=DATA:image/gif;base64," + png +
                     "><img src=/relative><img src=data:text/html,x><img src=' HTTP://X.fr/a '>"
                     "<img src=https://x.fr/?b&amp;c><img src=HTTP://X.fr/a>";
  // A data URL is written as what it holds.
  const auto start = R"(<img src="data:L"><img><img src="data:image/png;base64,)" + png + R"("><img><img>)";

  const auto blocked = sanitize_html(input, images, RemoteImages::Blocked);
  EXPECT_EQ(blocked.html, start + "<img><img><img>");
  EXPECT_EQ(blocked.blocked_images, 4);
  EXPECT_THAT(blocked.remote_urls, IsEmpty());
  EXPECT_THAT(blocked.embedded_attachments, ElementsAre(3));

  const auto allowed = sanitize_html(input, images, RemoteImages::Allowed);
  EXPECT_EQ(allowed.html,
            start + R"(<img src="cid:velmor-remote-0"><img src="cid:velmor-remote-1"><img src="cid:velmor-remote-0">)");
  // Four in both modes: allowing only collects the URLs here and loads nothing, so these images
  // still count as blocked.
  EXPECT_EQ(allowed.blocked_images, 4);
  // Listed once each in order of first use, with &amp; decoded. The position in this list is the
  // number in the placeholder.
  EXPECT_THAT(allowed.remote_urls, ElementsAre("HTTP://X.fr/a", "https://x.fr/?b&c"));
}

TEST(Sanitizer, ShowsOnlyTheDataImagesWhoseSizeItHasRead) {
  const auto data_image = [](std::string_view type, const std::string& bytes) {
    return fmt::format("<img alt=Logo width=10 src='data:{};base64,{}'>", type, encode_base64(bytes));
  };
  const auto svg = std::string{R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"/>)"};
  const auto drawn = sanitize_html(data_image("image/svg+xml", svg), {}, RemoteImages::Blocked).html;
  EXPECT_THAT(drawn, StartsWith(R"(<img alt="Logo" width="10" src="data:image/png;base64,)"));
  // Refused in turn: a drawing without a size, a type that is not shown, a picture of 50,010,000
  // pixels, and a signature with no header after it.
  for (const auto& refused : {data_image("image/svg+xml", "<svg>"), data_image("image/bmp", "BM\x36\0\0\0"),
                              data_image("image/png", test::png(10'000, 5'001)), data_image("image/png", "\x89PNG")}) {
    // The picture goes, its place stays.
    EXPECT_EQ(sanitize_html(refused, {}, RemoteImages::Blocked).html, R"(<img alt="Logo" width="10">)") << refused;
  }
}

TEST(Sanitizer, ShowsNoMorePixelsThanTheWebViewKeepsQuickly) {
  // Each copy of a picture is decoded and kept on its own.
  const InlineImageMap images{{"photo", {{"data:P", 40'000'000}, 0}}};
  const auto sanitized = sanitize_html(repeat("<img alt=Photo src=cid:photo>", 3), images, RemoteImages::Blocked);
  EXPECT_EQ(sanitized.html, repeat(R"(<img alt="Photo" src="data:P">)", 2) + R"(<img alt="Photo">)");
  EXPECT_FALSE(sanitized.truncated);
  EXPECT_THAT(sanitized.embedded_attachments, ElementsAre(0));
}

TEST(Sanitizer, BoundsTheCopiesOfAnInlineImage) {
  constexpr std::size_t kMiB = 1024 * 1024;
  // Nine copies make 63 MiB and a tenth would make 70. The budget is handed back with the result,
  // and what is left of it does not hold another 2 MiB.
  const InlineImageMap images{{"a", {{std::string(7 * kMiB, 'x')}}}};
  auto sanitized = sanitize_html(repeat("<img src=cid:a>", 10'000), images, RemoteImages::Allowed);
  EXPECT_EQ(sanitized.html.size() / kMiB, 63);
  EXPECT_TRUE(sanitized.html.ends_with(repeat("<img>", 10'000 - 9)));
  EXPECT_FALSE(sanitized.budget.spend({std::string(2 * kMiB, 'x')}));
}

TEST(Sanitizer, GivesEveryLongRunOfTextAPlaceToBreak) {
  // Writes the expected text: for "a" and {64, 6} that is 64 letters, a wbr element, then 6
  // letters.
  const auto runs = [](std::string_view unit, std::initializer_list<std::size_t> counts) {
    std::vector<std::string> pieces;
    for (const auto count : counts) pieces.push_back(repeat(unit, count));
    return join(pieces, "<wbr>");
  };
  // A run is bounded at 64 bytes of decoded text, not of markup: é takes two, so 32 fit, while
  // &amp; takes one. After 63 letters a € of three bytes would make 66, so the break comes before
  // it. At the start of a new element it comes after that first character instead.
  expect_sanitized({
      {repeat("a", 150), runs("a", {64, 64, 22})},
      {repeat("é", 40), runs("é", {32, 8})},
      {repeat("&", 70), runs("&amp;", {64, 6})},
      // A run goes on across elements, and ends at a space or a block.
      {repeat("a", 60) + "<b>" + repeat("b", 10) + "</b>", repeat("a", 60) + "<b>" + runs("b", {4, 6}) + "</b>"},
      {repeat("a", 63) + " " + repeat("b", 63), repeat("a", 63) + " " + repeat("b", 63)},
      {repeat("<p>" + repeat("a", 40), 2), repeat("<p>" + repeat("a", 40) + "</p>", 2)},
      {"<style>" + repeat("a", 150) + "</style>", "<style>" + repeat("a", 150) + "</style>"},
      // Bytes that are no characters are cut as characters of one byte each, and a character is never cut.
      {"<p>" + repeat("\x80", 100), "<p>" + runs("\x80", {64, 36}) + "</p>"},
      {repeat("a", 63) + repeat("€", 3), repeat("a", 63) + "<wbr>€€€"},
      {repeat("a", 63) + "<b>€€€", repeat("a", 63) + "<b>€<wbr>€€</b>"},
      // Each line is laid out in all the phrasing elements around it.
      {repeat("<i>", 20) + "x<p>y", repeat("<i>", 16) + "x<p>y</p>" + repeat("</i>", 16)},
  });
}

TEST(Sanitizer, KeepsNoMoreThanTheWebViewLaysOutQuickly) {
  constexpr std::size_t kMiB = 1024 * 1024;
  for (const auto& heavy :
       {repeat("&amp;", 2'000'000), "<table>" + repeat("x<b>", 2'600'000), repeat("<p style='color:red'>", 200'000)}) {
    const auto sanitized = sanitize_html(heavy, {}, RemoteImages::Blocked);
    EXPECT_TRUE(sanitized.truncated);
    EXPECT_LT(sanitized.html.size(), 2 * kMiB + 64 * 1024);
    // Pieces between < signs, less those from wbr, give the start and end tags: two for each of at
    // most 50,000 elements. The wbr elements are the sanitizer's own and have no end tag.
    EXPECT_LE(split(sanitized.html, "<").size() - split(sanitized.html, "<wbr>").size(), 2 * 50'000);
  }
  const auto newsletter =
      repeat(
          "<table><tr><td style='padding:8px;color:#333'><a href='https://x.fr/'>Un paragraphe</a> de texte, comme une "
          "lettre d’information en a.</td></tr></table>",
          1'000) +
      repeat("<img src=cid:a>", 200);
  const InlineImageMap images{{"a", {{"data:image/png;base64,AAAA", 64 * 64}}}};
  EXPECT_FALSE(sanitize_html(newsletter, images, RemoteImages::Blocked).truncated);
  // Text costs more the more elements of a run it lies in, each of which the web view lays out on every line.
  const auto kept_text = [](const std::string& html) {
    return std::ranges::count(sanitize_html(html, {}, RemoteImages::Blocked).html, 'x');
  };
  EXPECT_EQ(kept_text(repeat("x", 200'000)), 128 * 1024);
  // Inside 16 elements text costs nine times as much: 131,072 / 9 is 14,563 letters, with 64 of
  // slack for where the cut falls.
  const auto nested = kept_text(repeat("<b>", 16) + repeat("x", 200'000));
  EXPECT_TRUE(nested >= 128 * 1024 / 9 && nested <= 128 * 1024 / 9 + 64) << nested;
}

TEST(Sanitizer, CountsAPictureShownAsManyElementsAndOneBlockedAsOne) {
  const InlineImageMap images{{"a", {{"data:image/png;base64,AAAA", 64 * 64}}}};
  const auto shown = sanitize_html(repeat("<img src=cid:a>", 50'000), images, RemoteImages::Blocked);
  EXPECT_TRUE(shown.truncated);
  // A picture shown weighs as 21 elements: 2,380 of them make 49,980, still under 50,000, so one
  // more is let in before the cut.
  EXPECT_EQ(split(shown.html, "<img").size() - 1, 50'000 / 21 + 1);

  // Rows of a newsletter, each with a picture that is not loaded, and its footer.
  const auto row = "<tr><td><img src=https://x.fr/a.png width=600 height=300 alt=Photo></td><td>" +
                   repeat("<p><a href=https://x.fr/>Lien</a> texte</p>", 25) + "</td></tr>";
  // Each row has 54 elements, so 249 rows make 13,446. The footer comes last and would be the
  // first thing lost to a cut.
  const auto newsletter = "<table>" + repeat(row, 249) + "</table><p>Se désabonner</p>";
  for (const auto remote : {RemoteImages::Blocked, RemoteImages::Allowed}) {
    const auto sanitized = sanitize_html(newsletter, images, remote);
    EXPECT_FALSE(sanitized.truncated);
    EXPECT_THAT(sanitized.html, EndsWith("<p>Se désabonner</p>"));
  }
}

TEST(Sanitizer, BoundsStyleSheetsApartAndCutsThemAfterARule) {
  // At 13 bytes a rule this is 520,000 bytes, about twice the 256 KiB that is kept of style
  // sheets. The 64 bytes more in the check below leave room for the tags and the paragraph.
  const auto rules = repeat(".a{color:red}", 40'000);
  const auto sanitized =
      sanitize_html("<style>" + rules + "@media print{p{x:y}}</style><p>Corps</p>", {}, RemoteImages::Blocked);
  EXPECT_TRUE(sanitized.truncated);
  EXPECT_THAT(sanitized.html, EndsWith(".a{color:red}</style><p>Corps</p>"));
  EXPECT_LE(sanitized.html.size(), 256 * 1024 + 64);

  // Five megabytes of style sheets leave the body its whole bound, in one sheet or many.
  const auto body = repeat("<p>Un paragraphe de texte.</p>", 4'000);
  for (const auto& styles : {"<style>" + repeat(".a{color:red}", 400'000) + "</style>",
                             repeat("<style>" + repeat(".a{color:red}", 4'000) + "</style>", 100)}) {
    EXPECT_THAT(sanitize_html(styles + body, {}, RemoteImages::Blocked).html, EndsWith(body));
  }
  // A cut falls between top-level rules. With 14 bytes two rules and a space, 13, fit and a third
  // does not. With 28 a block of two rules fits at 26, while one of three needs 32 and goes
  // entirely.
  const std::pair<std::string_view, std::string_view> cuts[] = {
      {"a{x:y} b{x:y} c{x:y}", "a{x:y} b{x:y}"},
      {"@media print{a{x:y}b{x:y}} c{x:y}", "@media print{a{x:y}b{x:y}}"},
      {"@media print{a{x:y}b{x:y}c{x:y}}", ""},
      {"@charset 'x'; a{x:y}", "@charset 'x';"},
      // What counts is what is kept.
      {"a{x:url(z)} b{x:y} c{x:y}", "a{} b{x:y}"},
  };
  for (const auto& [sheet, kept] : cuts) {
    EXPECT_EQ(filter_style_sheet(sheet, 14 + (sheet.starts_with("@media") ? 14 : 0)).text, kept) << sheet;
  }
}

/// Whether CSS holds a URL, or a function or at-rule whose name speaks of loading, in any letter case or prefix.
bool loads_something(std::string_view css) {
  return std::ranges::any_of(css::tokenize(css), [](const css::Token& token) {
    const auto kind = token.kind;
    // Names are matched by part, so a prefixed function such as -webkit-image-set is caught by
    // "image".
    const bool named = kind == css::TokenKind::Function || kind == css::TokenKind::AtKeyword;
    return kind == css::TokenKind::Url || kind == css::TokenKind::BadUrl ||
           (named && std::ranges::any_of(std::to_array<std::string_view>({"url", "image", "import", "expression"}),
                                         [&](std::string_view word) { return token.name.contains(word); }));
  });
}

/// What a browser would find in `html` that the policy refuses, or that would run or load something.
std::vector<std::string> violations(std::string_view html) {
  std::vector<std::string> found;
  const auto check = [&](const html::Node& node) {
    if (node.kind != html::NodeKind::Text && !is_allowed_element(node.tag)) found.emplace_back(node.text);
    if (node.kind == html::NodeKind::Text && node.parent->tag == "style"_tag && loads_something(node.text)) {
      found.emplace_back("style sheet");
    }
    for (const auto& [name, value] : node.attributes) {
      const auto lowered = ascii_lower(trim(value));
      // rel is let through because the sanitizer writes it on links itself. A src may be a data
      // image or a placeholder and nothing else.
      if ((name != "rel" && !is_allowed_attribute(node.tag, name)) || (name == "href" && !is_allowed_url(value)) ||
          (name == "src" && !lowered.starts_with("data:image/") && !lowered.starts_with("cid:velmor-remote-")) ||
          (name == "style" && loads_something(value))) {
        found.emplace_back(name);
      }
    }
    return html::Visit::Children;
  };
  // The parsed tree is a temporary that lives until this call ends. What is found is copied, so
  // nothing refers to the tree afterwards.
  html::walk(html::parse_fragment(html).root(), check, [](const html::Node&) {});
  return found;
}

TEST_F(Corpora, SanitizedHtmlStaysInsideThePolicyWhenParsedAgain) {
  // The checker is tried first on a fragment that breaks several rules. Without that, an empty
  // result below would prove little.
  ASSERT_THAT(violations(R"c(<svg><p onclick=x style="b:\75rl(x)"><img src=http://x.fr><style>@import "x"</style>)c"),
              ElementsAre("svg", "onclick", "style", "src", "style sheet"));
  for (const auto& inputs : {hostile_html(), html_trees()}) {
    std::vector<std::string> outputs;
    for (const auto& input : inputs) {
      outputs.push_back(sanitize_html(input, {}, RemoteImages::Allowed).html);
      EXPECT_THAT(violations(outputs.back()), IsEmpty()) << input;
    }
    // The check above holds for a browser only if a browser reads the output as we do.
    expect_the_trees_of_parse5(outputs);
  }
}

}  // namespace
}  // namespace velmor::test
