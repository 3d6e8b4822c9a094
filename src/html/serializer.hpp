#pragma once

#include <string>
#include <string_view>

#include "html/tree.hpp"

namespace velmor::html {

/// Writes HTML as the standard's fragment serialisation does, for a caller that walks a tree and picks what to keep.
/// Text is escaped unless the last element *written* is a raw text one, so leaving an element out is always safe.
class Serializer {
 public:
  explicit Serializer(std::size_t expected_size) { html_.reserve(expected_size); }

  /// A start tag is `open_tag`, any number of `attribute`, then `finish_tag`.
  void open_tag(const Node& element);
  /// Returns where the value begins in the output.
  std::size_t attribute(std::string_view name, std::string_view value);
  void finish_tag();
  /// Writes nothing for a void element.
  void end_tag(const Node& element);
  void text(std::string_view text);
  /// A "wbr" element, where text may be written.
  void word_break();

  [[nodiscard]] bool in_raw_text() const { return in_raw_text_; }
  [[nodiscard]] std::size_t size() const { return html_.size(); }

  [[nodiscard]] std::string take() && { return std::move(html_); }

 private:
  std::string html_;
  bool in_raw_text_ = false;
};

}  // namespace velmor::html
