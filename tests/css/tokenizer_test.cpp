/*
 * Checks the tokenizer by flattening its tokens to one line of text and comparing that with the
 * expected line. Names appear as decoded, strings and numbers as they stand in the source, so a
 * case shows both what was recognised and where it ends. A last test checks the offsets
 * themselves.
 */
#include "css/tokenizer.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace velmor::test {
namespace {

using css::TokenKind;

/// The tokens in a short form: a kind's letter, with the name read when it has one.
std::string outline(std::string_view css) {
  std::string written;
  for (const auto& token : css::tokenize(css)) {
    switch (token.kind) {
      case TokenKind::Ident: written += fmt::format("ident:{} ", token.name); break;
      case TokenKind::Function: written += fmt::format("function:{} ", token.name); break;
      case TokenKind::AtKeyword: written += fmt::format("at:{} ", token.name); break;
      case TokenKind::Hash: written += fmt::format("hash:{} ", token.name); break;
      case TokenKind::Url: written += fmt::format("url:{} ", token.name); break;
      case TokenKind::BadUrl: written += "bad-url "; break;
      case TokenKind::String:
        written += fmt::format("string:{} ", css.substr(token.start, token.end - token.start));
        break;
      case TokenKind::BadString: written += "bad-string "; break;
      case TokenKind::Number:
      case TokenKind::Percentage:
      case TokenKind::Dimension:
        written += fmt::format("n:{} ", css.substr(token.start, token.end - token.start));
        break;
      case TokenKind::Whitespace: written += "_ "; break;
      // The quotes tell a stray character from the punctuation that the default case prints bare.
      case TokenKind::Delim: written += fmt::format("'{}' ", css.substr(token.start, token.end - token.start)); break;
      default: written += fmt::format("{} ", css.substr(token.start, token.end - token.start)); break;
    }
  }
  // Each token is written with a space after it. The last space goes, and an empty input has none
  // to remove.
  if (!written.empty()) written.pop_back();
  return written;
}

TEST(CssTokenizer, ReadsNamesThroughTheirEscapes) {
  // An escape takes up to six hex digits and one white space after them, \r\n counting as one: \75
  // is u, so \75rl(x) is a url. R is no hex digit and stands for itself. A quoted argument makes
  // url( a function. Zero, surrogates and values beyond 10FFFF become U+FFFD. A comment gives no
  // token but splits ex from pression. A string may end with the text, but a line break spoils it
  // unless a backslash comes before. The byte \x80 belongs to a name, so \x80url( is another
  // function.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"(\75rl(x))", "url:x"},
      {R"(\000075 RL(x))", "url:x"},
      {"\\75\r\nrl(x)", "url:x"},
      {R"(U\RL( "a" ))", R"(function:url _ string:"a" _ ))"},
      {R"(url(  'a'))", R"(function:url _ string:'a' ))"},
      {R"(url(a\29 b) c)", "url:a)b _ ident:c"},
      {R"(url(a b))", "bad-url"},
      {R"(url(a"b)c)", "bad-url ident:c"},
      {R"(url(a\)b)", "url:a)b"},
      {"url(", "url:"},
      {R"(-webkit-image-set("a" 1x))", R"(function:-webkit-image-set string:"a" _ n:1x ))"},
      {R"(@\69mport "x";)", R"(at:import _ string:"x" ;)"},
      {R"(@-moz-document)", "at:-moz-document"},
      {R"(\0 x \110000 \D800)", "ident:\uFFFDx _ ident:\uFFFD\uFFFD"},
      {"a\\", "ident:a\uFFFD"},
      {"\\\n", "'\\' _"},
      {"ex/**/pression(", "ident:ex function:pression"},
      {"/* url(x) */ color /* open", "_ ident:color _"},
      {R"c("url(x)" 'a\'b' "c)c", R"c(string:"url(x)" _ string:'a\'b' _ string:"c)c"},
      {"\"a\nb\"", "bad-string _ ident:b string:\""},
      {"\"a\\\r\nb\"", "string:\"a\\\r\nb\""},
      {"-->x <!-- --y -x", "--> ident:x _ <!-- _ ident:--y _ ident:-x"},
      {"+.5e-3% -7px 1e 10E+2 #a1 #-b #", "n:+.5e-3% _ n:-7px _ n:1e _ n:10E+2 _ hash:a1 _ hash:-b _ '#'"},
      {"a:b;[c]{d}(e),", "ident:a : ident:b ; [ ident:c ] { ident:d } ( ident:e ) ,"},
      {"\u00E9t\u00E9(", "function:\u00E9t\u00E9"},
      {"\x80url(x)", "function:\x80url ident:x )"},
  };
  for (const auto& [css, expected] : cases) EXPECT_EQ(outline(css), expected) << css;
}

TEST(CssTokenizer, GivesEachTokenItsPlaceInTheText) {
  const std::string_view css = "a /* b */ url( c )";
  const auto tokens = css::tokenize(css);
  // The comment yields no token but parts the white space in two: a at 0, a space at 1, a space at
  // 9, then the url from its name to its closing bracket.
  ASSERT_EQ(tokens.size(), 4);
  EXPECT_EQ(css.substr(tokens[3].start, tokens[3].end - tokens[3].start), "url( c )");
  EXPECT_EQ(tokens[2].start, 9);
}

}  // namespace
}  // namespace velmor::test
