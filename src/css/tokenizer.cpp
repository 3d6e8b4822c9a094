/*
 * Splits CSS text into tokens in one pass from left to right. The main loop skips comments, lets
 * `next` choose a consumer by the first character, and stamps the token with the byte span that
 * was read. The consumers share one position, which only moves forward, and look ahead through
 * `peek` and `has` before they take anything. Preprocessing is not a pass of its own: line breaks
 * and NUL are dealt with where they are met, so the spans fit the text as it was given.
 */
#include "css/tokenizer.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace velmor::css {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLargestCodePoint = 0x10FFFF;
constexpr std::size_t kLongestHexEscape = 6;
constexpr int kHexBase = 16;

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_newline(char c) { return c == '\n' || c == '\r' || c == '\f'; }
constexpr bool is_whitespace(char c) { return is_newline(c) || c == '\t' || c == ' '; }
/// What preprocessing makes of NUL and of bytes that are no character is U+FFFD, which is no ASCII either.
constexpr bool is_non_ascii(char c) { return static_cast<unsigned char>(c) >= 0x80 || c == '\0'; }
constexpr bool is_ident_start(char c) { return is_letter(c) || c == '_' || is_non_ascii(c); }
constexpr bool is_ident_code_point(char c) { return is_ident_start(c) || is_digit(c) || c == '-'; }
/// NUL is not among them: preprocessing has made it U+FFFD.
constexpr bool is_non_printable(char c) {
  return (c >= '\x01' && c <= '\x08') || c == '\x0B' || (c >= '\x0E' && c <= '\x1F') || c == '\x7F';
}

// Takes hex digits alone. Setting bit 0x20 turns a capital into its small letter: `F` (0x46)
// becomes `f` (0x66), and 5 + 10 gives 15.
int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;  // NOLINT(readability-magic-numbers): the letters' place after the ten digits.
}

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view css) : css_(css) {}

  // Can be called just on a temporary, because a run uses up the position.
  std::vector<Token> tokens() && {
    std::vector<Token> tokens;
    for (skip_comments(); at_ < css_.size(); skip_comments()) {
      const auto start = at_;
      Token token = next();
      token.start = start;
      token.end = at_;
      tokens.push_back(std::move(token));
    }
    return tokens;
  }

 private:
  // Past the end this gives NUL, which a text can also hold and which counts as the start of an
  // identifier. Where that matters, `has` must be asked as well.
  [[nodiscard]] char peek(std::size_t ahead = 0) const { return at_ + ahead < css_.size() ? css_[at_ + ahead] : '\0'; }
  [[nodiscard]] bool has(std::size_t ahead = 0) const { return at_ + ahead < css_.size(); }

  /// A line break is one code point, CR LF included.
  [[nodiscard]] std::size_t newline_size(std::size_t ahead = 0) const {
    return peek(ahead) == '\r' && peek(ahead + 1) == '\n' ? 2 : 1;
  }

  // A backslash at the very end counts as valid, and `consume_escaped` then gives U+FFFD for it.
  // Before a line break it is no escape.
  [[nodiscard]] bool is_valid_escape(std::size_t ahead = 0) const {
    return has(ahead) && peek(ahead) == '\\' && !(has(ahead + 1) && is_newline(peek(ahead + 1)));
  }

  [[nodiscard]] bool starts_ident_sequence(std::size_t ahead = 0) const {
    if (!has(ahead)) return false;
    const char c = peek(ahead);
    // After a minus there must be a second minus, a start character or an escape: `-a` and `--`
    // begin a name, `-1` and a lone `-` don't.
    if (c == '-') {
      return (has(ahead + 1) && (is_ident_start(peek(ahead + 1)) || peek(ahead + 1) == '-')) ||
             is_valid_escape(ahead + 1);
    }
    return is_ident_start(c) || is_valid_escape(ahead);
  }

  // Looks at up to three characters and takes none: `+.5` begins a number, `+.` and `.` alone
  // don't.
  [[nodiscard]] bool starts_number() const {
    const char c = peek();
    if (c == '+' || c == '-') {
      return (has(1) && is_digit(peek(1))) || (peek(1) == '.' && has(2) && is_digit(peek(2)));
    }
    if (c == '.') return has(1) && is_digit(peek(1));
    return has() && is_digit(c);
  }

  void skip_comments() {
    while (peek() == '/' && peek(1) == '*' && has(1)) {
      const auto end = css_.find("*/", at_ + 2);
      at_ = end == std::string_view::npos ? css_.size() : end + 2;
    }
  }

  /// One code point of the text as it stands, into `out`.
  void copy_code_point(std::string& out) {
    // Must not be called at the end of the text, where `peek` gives NUL too and the position would
    // step past the end.
    if (peek() == '\0') {
      append_utf8(out, kReplacement);
      ++at_;
      return;
    }
    // At least one byte is taken, so the scan moves on even where no valid sequence starts.
    const auto size = std::max<std::size_t>(1, valid_sequence_size(css_.substr(at_)));
    out += css_.substr(at_, size);
    at_ += size;
  }

  /// After a backslash that makes a valid escape.
  void consume_escaped(std::string& out) {
    if (!has()) return append_utf8(out, kReplacement);
    if (!is_hex_digit(peek())) return copy_code_point(out);
    char32_t value = 0;
    // Six digits at most, so the value stays within 0xFFFFFF and can't overflow. In `\0000412` the
    // escape gives `A` and the `2` is left as text.
    for (std::size_t digits = 0; digits < kLongestHexEscape && has() && is_hex_digit(peek()); ++digits) {
      value = (value * kHexBase) + static_cast<char32_t>(hex_value(peek()));
      ++at_;
    }
    // One whitespace after the digits belongs to the escape and ends it: `\26 B` gives `&B`. CR LF
    // goes as one.
    if (has() && is_whitespace(peek())) at_ += is_newline(peek()) ? newline_size() : 1;
    // Zero, the surrogates and values beyond Unicode are no characters that could be written as
    // UTF-8 text here, so U+FFFD takes their place.
    const bool replaced = value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > kLargestCodePoint;
    append_utf8(out, replaced ? kReplacement : value);
  }

  std::string consume_ident_sequence() {
    std::string name;
    while (has()) {
      if (is_ident_code_point(peek())) {
        copy_code_point(name);
      } else if (is_valid_escape()) {
        ++at_;
        consume_escaped(name);
      } else {
        break;
      }
    }
    // Lowered after the escapes are resolved, so callers can compare plainly: `\55 RL` is read as
    // `URL` and returned as `url`.
    return ascii_lower(name);
  }

  void consume_whitespace() {
    while (has() && is_whitespace(peek())) ++at_;
  }

  // Needs at least one character left, and each branch must take at least one, or the loop in
  // `tokens` would never end.
  Token next() {
    const char c = peek();
    if (is_whitespace(c)) {
      consume_whitespace();
      return {.kind = TokenKind::Whitespace};
    }
    switch (c) {
      case '"':
      case '\'': return consume_string(c);
      case '#': return consume_hash();
      case '+':
      case '.': return starts_number() ? consume_numeric() : delim();
      case '-': return consume_after_minus();
      case '<': return consume_after_less_than();
      case '@': return consume_at_keyword();
      case '\\': return is_valid_escape() ? consume_ident_like() : delim();
      default: break;
    }
    if (is_digit(c)) return consume_numeric();
    if (is_ident_start(c)) return consume_ident_like();
    if (const auto kind = single(c)) {
      ++at_;
      return {.kind = *kind};
    }
    return delim();
  }

  Token consume_hash() {
    if (has(1) && (is_ident_code_point(peek(1)) || is_valid_escape(1))) {
      ++at_;
      return {.kind = TokenKind::Hash, .name = consume_ident_sequence()};
    }
    return delim();
  }

  // The order of the tests matters: `-->` would also pass as the start of a name, because of its
  // second minus. So `-5` is a number, `-->` a `Cdc` and `--x` an identifier.
  Token consume_after_minus() {
    if (starts_number()) return consume_numeric();
    if (peek(1) == '-' && peek(2) == '>') {
      at_ += 3;
      return {.kind = TokenKind::Cdc};
    }
    return starts_ident_sequence() ? consume_ident_like() : delim();
  }

  Token consume_after_less_than() {
    if (css_.substr(at_).starts_with("<!--")) {
      at_ += 4;
      return {.kind = TokenKind::Cdo};
    }
    return delim();
  }

  Token consume_at_keyword() {
    if (starts_ident_sequence(1)) {
      ++at_;
      return {.kind = TokenKind::AtKeyword, .name = consume_ident_sequence()};
    }
    return delim();
  }

  static std::optional<TokenKind> single(char c) {
    switch (c) {
      case '(': return TokenKind::OpenParen;
      case ')': return TokenKind::CloseParen;
      case ',': return TokenKind::Comma;
      case ':': return TokenKind::Colon;
      case ';': return TokenKind::Semicolon;
      case '[': return TokenKind::OpenSquare;
      case ']': return TokenKind::CloseSquare;
      case '{': return TokenKind::OpenCurly;
      case '}': return TokenKind::CloseCurly;
      default: return std::nullopt;
    }
  }

  // The token does not carry its character; a reader finds it through `start` and `end`.
  Token delim() {
    std::string ignored;
    copy_code_point(ignored);
    return {.kind = TokenKind::Delim};
  }

  // Finds where the string ends and drops its content. A string still open at the end of the text
  // counts as a whole one.
  Token consume_string(char ending) {
    ++at_;
    while (has()) {
      const char c = peek();
      if (c == ending) {
        ++at_;
        break;
      }
      // The line break is not taken, so it comes next as a whitespace token.
      if (is_newline(c)) return {.kind = TokenKind::BadString};
      if (c == '\\') {
        ++at_;
        if (!has()) break;
        // An escaped line break continues the string, CR LF as one. Other escapes are read whole,
        // so an escaped quote does not end it.
        if (is_newline(peek())) {
          at_ += newline_size();
        } else {
          std::string ignored;
          consume_escaped(ignored);
        }
        continue;
      }
      ++at_;
    }
    return {.kind = TokenKind::String};
  }

  void consume_number() {
    if (peek() == '+' || peek() == '-') ++at_;
    while (has() && is_digit(peek())) ++at_;
    // The point is taken just when a digit follows: `1.5` is read whole, while `1.` leaves the
    // point for the next token.
    if (peek() == '.' && has(1) && is_digit(peek(1))) {
      ++at_;
      while (has() && is_digit(peek())) ++at_;
    }
    if (peek() == 'e' || peek() == 'E') {
      const std::size_t sign = peek(1) == '+' || peek(1) == '-' ? 1 : 0;
      // Without a digit the `e` is left alone, as it may begin a unit: `1e3` is a number, `1em`
      // the number 1 with the unit `em`.
      if (has(1 + sign) && is_digit(peek(1 + sign))) {
        at_ += 1 + sign;
        while (has() && is_digit(peek())) ++at_;
      }
    }
  }

  Token consume_numeric() {
    consume_number();
    // The number and its unit are read for their span alone; neither is kept in the token.
    if (starts_ident_sequence()) {
      consume_ident_sequence();
      return {.kind = TokenKind::Dimension};
    }
    if (peek() == '%') {
      ++at_;
      return {.kind = TokenKind::Percentage};
    }
    return {.kind = TokenKind::Number};
  }

  Token consume_ident_like() {
    auto name = consume_ident_sequence();
    // The parenthesis must follow directly: `a (` gives an identifier, a whitespace and an open
    // parenthesis.
    if (peek() != '(' || !has()) return {.kind = TokenKind::Ident, .name = std::move(name)};
    ++at_;
    if (name == "url") {
      // A quoted address makes an ordinary function; one without quotes, a URL token.
      std::size_t ahead = 0;
      while (has(ahead) && is_whitespace(peek(ahead)) && has(ahead + 1) && is_whitespace(peek(ahead + 1))) ++ahead;
      const auto quoted = [&](std::size_t at) { return peek(at) == '"' || peek(at) == '\''; };
      if (!(quoted(ahead) || (is_whitespace(peek(ahead)) && quoted(ahead + 1)))) return consume_url();
      // One whitespace is left to become a token of its own. In `url(  "a")` the loop stops with
      // `ahead` at 1, so the first space is skipped and the second stays before the string.
      at_ += ahead;
    }
    return {.kind = TokenKind::Function, .name = std::move(name)};
  }

  // Starts behind the parenthesis. The address keeps its case, unlike the names, and the end of
  // the text closes it as `)` does.
  Token consume_url() {
    std::string address;
    consume_whitespace();
    while (has()) {
      const char c = peek();
      if (c == ')') {
        ++at_;
        break;
      }
      if (is_whitespace(c)) {
        // Whitespace may stand just before the end: `url(a )` is accepted, `url(a b)` becomes a
        // bad URL.
        consume_whitespace();
        if (!has() || peek() == ')') {
          if (has()) ++at_;
          break;
        }
        return bad_url();
      }
      if (c == '"' || c == '\'' || c == '(' || is_non_printable(c)) return bad_url();
      if (c == '\\') {
        if (!is_valid_escape()) return bad_url();
        ++at_;
        consume_escaped(address);
        continue;
      }
      copy_code_point(address);
    }
    return {.kind = TokenKind::Url, .name = std::move(address)};
  }

  // Skips to the closing parenthesis, so that the rest of a broken address is not read as tokens.
  Token bad_url() {
    while (has() && peek() != ')') {
      // Escapes are read whole, so that `\)` does not end the address.
      if (is_valid_escape()) {
        ++at_;
        std::string ignored;
        consume_escaped(ignored);
      } else {
        ++at_;
      }
    }
    if (has()) ++at_;
    return {.kind = TokenKind::BadUrl};
  }

  std::string_view css_;
  // Counted in bytes, not in characters.
  std::size_t at_ = 0;
};

}  // namespace

std::vector<Token> tokenize(std::string_view css) { return Tokenizer{css}.tokens(); }

}  // namespace velmor::css
