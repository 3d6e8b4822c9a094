#include "engine/message/style_filter.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "base/text.hpp"
#include "css/tokenizer.hpp"

namespace velmor {
namespace {

using css::Token;
using css::TokenKind;

/// Functions that fetch what they name, or that once ran script.
constexpr auto kLoadingFunctions =
    std::to_array<std::string_view>({"url", "src", "image", "image-set", "cross-fade", "expression"});
constexpr auto kLoadingAtRules = std::to_array<std::string_view>({"import", "document"});
/// Properties that attach code to an element.
constexpr auto kRunningProperties = std::to_array<std::string_view>({"behavior", "binding"});

bool is_one_of(std::string_view name, std::span<const std::string_view> names) {
  // What one engine reads under its prefix, the others may read too.
  if (name.size() > 1 && name[0] == '-' && name[1] != '-') {
    if (const auto dash = name.find('-', 1); dash != std::string_view::npos) name.remove_prefix(dash + 1);
  }
  return std::ranges::find(names, name) != names.end();
}

bool loads_or_runs(const Token& token) {
  switch (token.kind) {
    case TokenKind::Url:
    case TokenKind::BadUrl: return true;
    case TokenKind::Function: return is_one_of(token.name, kLoadingFunctions);
    case TokenKind::AtKeyword: return is_one_of(token.name, kLoadingAtRules);
    default: return false;
  }
}

/// Every one of these begins with a parenthesis or an at-sign, or hides its name behind an escape.
bool may_load_or_run(std::string_view css) {
  if (css.find_first_of("(@\\") != std::string_view::npos) return true;
  const auto lowered = ascii_lower(css);
  return std::ranges::any_of(kRunningProperties, [&](std::string_view name) { return lowered.contains(name); });
}

std::optional<TokenKind> closer_of(TokenKind opener) {
  switch (opener) {
    case TokenKind::Function:
    case TokenKind::OpenParen: return TokenKind::CloseParen;
    case TokenKind::OpenSquare: return TokenKind::CloseSquare;
    case TokenKind::OpenCurly: return TokenKind::CloseCurly;
    default: return std::nullopt;
  }
}

/// Reads the text as a list of items, each a declaration, a rule or an at-rule, that ends at a semicolon or with the
/// block that it opens, and nested in the blocks of the rules it keeps. An item that holds anything that loads or runs,
/// in its value or its prelude, goes whole, block and all. What is kept is the text as written; since every item
/// begins after a semicolon or a brace, the kept text reads as the same tokens once the others are gone.
class StyleFilter {
 public:
  StyleFilter(std::string_view css, std::size_t most) : css_(css), tokens_(css::tokenize(css)), most_(most) {
    kept_.reserve(std::min(css.size(), most));
  }

  FilteredSheet filter() && {
    for (next_ = 0; next_ < tokens_.size() && !cut_; ++next_) take(tokens_[next_]);
    if (!cut_) end_item(css_.size());
    if (cut_) kept_.resize(whole_);
    return {.text = std::move(kept_), .cut = cut_};
  }

 private:
  void take(const Token& token) {
    if (!brackets_.empty()) {
      if (loads_or_runs(token)) unsafe_ = true;
      if (token.kind == brackets_.back()) {
        brackets_.pop_back();
      } else if (const auto closer = closer_of(token.kind)) {
        brackets_.push_back(*closer);
      }
      return;
    }
    switch (token.kind) {
      case TokenKind::Semicolon: return end_item(token.end);
      case TokenKind::OpenCurly: return open_block(token);
      case TokenKind::CloseCurly:
        if (open_blocks_ > 0) return close_block(token);
        break;
      case TokenKind::Whitespace: return;
      default: break;
    }
    const bool names_a_property = !significant_ && token.kind == TokenKind::Ident;
    if (loads_or_runs(token) || (names_a_property && is_one_of(token.name, kRunningProperties))) unsafe_ = true;
    if (const auto closer = closer_of(token.kind)) brackets_.push_back(*closer);
    significant_ = true;
  }

  /// Keeps or drops the item up to `end`, and begins the next one there.
  void end_item(std::size_t end) {
    if (!unsafe_) kept_ += css_.substr(item_start_, end - item_start_);
    item_start_ = end;
    unsafe_ = false;
    significant_ = false;
    measure_kept();
  }

  /// Notes where the last whole rule ends, until what is kept outgrows the room.
  void measure_kept() {
    if (kept_.size() > most_) {
      cut_ = true;
    } else if (open_blocks_ == 0) {
      whole_ = kept_.size();
    }
  }

  void open_block(const Token& brace) {
    if (!unsafe_) {
      ++open_blocks_;
      end_item(brace.end);
      return;
    }
    // The rule goes with all that its block holds.
    std::vector<TokenKind> nested{TokenKind::CloseCurly};
    while (!nested.empty() && ++next_ < tokens_.size()) {
      const auto kind = tokens_[next_].kind;
      if (kind == nested.back()) {
        nested.pop_back();
      } else if (const auto closer = closer_of(kind)) {
        nested.push_back(*closer);
      }
    }
    end_item(next_ < tokens_.size() ? tokens_[next_].end : css_.size());
  }

  void close_block(const Token& brace) {
    end_item(brace.start);
    kept_ += css_.substr(brace.start, brace.end - brace.start);
    item_start_ = brace.end;
    --open_blocks_;
    measure_kept();
  }

  std::string_view css_;
  std::vector<Token> tokens_;
  std::size_t next_ = 0;
  std::string kept_;
  std::size_t item_start_ = 0;
  bool unsafe_ = false;
  /// Whether the item has a token other than white space.
  bool significant_ = false;
  /// The closing tokens awaited within the item.
  std::vector<TokenKind> brackets_;
  std::size_t open_blocks_ = 0;
  std::size_t most_;
  /// The end of the last rule that is kept whole.
  std::size_t whole_ = 0;
  bool cut_ = false;
};

FilteredSheet filter_styles(std::string_view css, std::size_t most) {
  if (!may_load_or_run(css) && css.size() <= most) return {.text = std::string{css}};
  return StyleFilter{css, most}.filter();
}

}  // namespace

std::string filter_css_declarations(std::string_view style) {
  return filter_styles(style, std::numeric_limits<std::size_t>::max()).text;
}

FilteredSheet filter_style_sheet(std::string_view sheet, std::size_t most) { return filter_styles(sheet, most); }

}  // namespace velmor
