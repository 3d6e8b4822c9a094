#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// The tokens of CSS as its syntax defines them, so that what a style holds is seen as the web view will see it.
namespace velmor::css {

enum class TokenKind {
  Ident,
  Function,
  AtKeyword,
  Hash,
  String,
  BadString,
  Url,
  BadUrl,
  Delim,
  Number,
  Percentage,
  Dimension,
  Whitespace,
  Cdo,
  Cdc,
  Colon,
  Semicolon,
  Comma,
  OpenSquare,
  CloseSquare,
  OpenParen,
  CloseParen,
  OpenCurly,
  CloseCurly,
};

struct Token {
  TokenKind kind = TokenKind::Delim;
  /// Where the token lies in the text, comments before it excluded.
  std::size_t start = 0;
  std::size_t end = 0;
  /// Of an ident, a function (without its parenthesis), an at-keyword (without its "@") and a URL: the name or address
  /// with its escapes read, in ASCII lower case.
  std::string name;
};

/// The text's tokens in order; comments make none. Line breaks of any kind and NUL are read as the syntax's
/// preprocessing reads them, so the positions are those of `css` itself.
std::vector<Token> tokenize(std::string_view css);

}  // namespace velmor::css
