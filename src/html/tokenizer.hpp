#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "html/character_references.hpp"
#include "html/tree.hpp"

namespace velmor::html {

/// HTML's white space, which is narrower than Unicode's.
constexpr bool is_space(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r'; }

enum class TokenKind { StartTag, EndTag, Text, Comment };

struct Token {
  TokenKind kind = TokenKind::StartTag;
  Tag tag = kOtherTag;
  /// The name of a tag, a comment, or a whole run of text, whose NULs are left for the tree builder to judge.
  std::string_view text{};
  /// The first 64, without duplicates. The list lasts until the next token; its texts last as long as the tree.
  std::span<const Attribute> attributes{};
  bool self_closing = false;
};

/// "<![CDATA[" opens a section of text in SVG and MathML, and a comment in HTML.
enum class Cdata { Comment, Text };

/// The HTML standard's tokenizer. It has the whole input, so each state is a scan and the time is linear.
/// Doctypes mean nothing in a fragment and are passed over.
class Tokenizer {
 public:
  /// The input is copied into `tree`, like every text that has to be rewritten.
  Tokenizer(std::string_view html, Tree& tree);

  /// Nothing at the end of the input.
  std::optional<Token> next(Cdata cdata);

  /// Right after the start tag of an element that holds only text: reads that text and the end tag.
  std::string_view read_text_content(Tag element);

  /// `text` with U+FFFD in place of each NUL.
  std::string_view replace_nulls(std::string_view text);

 private:
  std::string_view take(std::size_t size);
  bool skip(std::string_view prefix);
  void skip_spaces();
  std::string_view take_through(std::string_view terminator);
  template <typename Test>
  std::string_view take_until(Test test, std::size_t from = 0);

  std::string_view take_text();
  [[nodiscard]] std::size_t find_markup() const;
  std::optional<Token> read_markup(Cdata cdata);
  std::optional<Token> read_tag(TokenKind kind);
  Attribute read_attribute();
  std::string_view read_attribute_value();
  std::string_view read_comment();

  [[nodiscard]] bool has_tag_at(std::size_t position, std::string_view opening, std::string_view name) const;
  [[nodiscard]] std::size_t find_end_tag(std::string_view name) const;
  [[nodiscard]] std::size_t find_script_end() const;

  std::string_view normalize_name(std::string_view name);
  std::string_view decode(std::string_view text, ReferenceContext context);

  Tree& tree_;
  std::string_view rest_;
  std::vector<Attribute> attributes_;
  std::string decoded_;
};

}  // namespace velmor::html
