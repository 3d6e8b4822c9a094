/*
 * Parses the markup and walks the tree once, with a writer that turns elements into pending
 * separators and text into output. Entering and leaving a block both ask for a separator, but
 * nothing is written until the next character arrives, so adjacent requests merge into the
 * strongest one.
 */
#include "html/plain_text.hpp"

#include <algorithm>

#include "html/parser.hpp"
#include "html/tokenizer.hpp"

namespace velmor::html {
namespace {

constexpr TagSet kParagraphs = kHeadings | TagSet{"blockquote hr p pre"};
constexpr TagSet kLines{
    "address article aside caption center dd details div dl dt fieldset figcaption figure footer form header hgroup li "
    "listing main menu nav ol section summary table tr ul"};
constexpr TagSet kWords{"td th option"};
constexpr TagSet kPreformatted{"listing plaintext pre textarea xmp"};

bool is_invisible(const Node& element) {
  static constexpr TagSet kInvisible{"iframe noembed noframes template title svg/title svg/desc"};
  // These two are matched by name rather than by tag, so the test does not depend on which tag
  // value the element was given.
  return kInvisible.contains(element.tag) || element.text == "script" || element.text == "style";
}

class TextWriter {
 public:
  Visit enter(const Node& node) {
    if (node.kind == NodeKind::Text) write(node.text);
    if (node.kind != NodeKind::Element || is_invisible(node)) return Visit::Skip;
    // Breaks add up, but only to one blank line: three "br" in a row still give two line feeds.
    if (node.tag == "br"_tag) line_breaks_ = std::min(line_breaks_ + 1, kBlankLine);
    if (kPreformatted.contains(node.tag)) ++preformatted_depth_;
    separate(node.tag);
    return Visit::Children;
  }

  void leave(const Node& element) {
    if (kPreformatted.contains(element.tag)) --preformatted_depth_;
    separate(element.tag);
  }

  std::string take() && { return std::move(text_); }

 private:
  static constexpr std::size_t kBlankLine = 2;

  void separate(Tag tag) {
    if (kParagraphs.contains(tag)) line_breaks_ = kBlankLine;
    // Taking the maximum keeps a blank line that a paragraph has already asked for.
    if (kLines.contains(tag)) line_breaks_ = std::max<std::size_t>(line_breaks_, 1);
    if (kWords.contains(tag)) space_ = true;
  }

  void write(std::string_view text) {
    for (const char c : text) {
      // Outside preformatted elements a run of spaces only sets a flag. Inside them a space is
      // written like any other character, and so also brings out the separators that wait.
      if (is_space(c) && preformatted_depth_ == 0) {
        space_ = true;
      } else {
        write_separator();
        text_ += c;
      }
    }
  }

  /// Separators wait for the next visible character, so that they never pile up, lead or trail.
  void write_separator() {
    // Line breaks win over a space. For "a", the end of a "p", a space and "b", the result is "a",
    // two line feeds and "b". While the text is empty, both requests are dropped.
    if (!text_.empty() && line_breaks_ > 0) text_.append(line_breaks_, '\n');
    if (!text_.empty() && line_breaks_ == 0 && space_) text_ += ' ';
    line_breaks_ = 0;
    space_ = false;
  }

  std::string text_;
  std::size_t line_breaks_ = 0;
  bool space_ = false;
  int preformatted_depth_ = 0;
};

}  // namespace

std::string plain_text(std::string_view html) {
  const auto tree = parse_fragment(html);
  TextWriter writer;
  walk(
      tree.root(), [&](const Node& node) { return writer.enter(node); }, [&](const Node& node) { writer.leave(node); });
  return std::move(writer).take();
}

}  // namespace velmor::html
