#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The line syntax that iCalendar (RFC 5545) and vCard (RFC 2426) share. Nothing here fails.
namespace velmor::dav {

/// Views into one unfolded line, "group.NAME;PARAMETER=x:value". A line without a colon has only its `text`. An object
/// may hold millions of them, so each is small: a line is shorter than 4 GiB, as the size bound of objects holds.
class ContentLine {
 public:
  ContentLine() = default;
  ContentLine(std::string_view text, std::size_t colon);

  [[nodiscard]] std::string_view text() const { return {begin_, text_size_}; }
  /// All that precedes the first colon outside quotes.
  [[nodiscard]] std::string_view head() const { return {begin_, head_size_}; }
  /// As written, without its group.
  [[nodiscard]] std::string_view name() const { return {begin_ + name_start_, name_size_}; }
  /// Still escaped.
  [[nodiscard]] std::string_view value() const;
  /// The line's place in its object.
  [[nodiscard]] std::size_t index() const { return index_; }

  void set_index(std::size_t index) { index_ = static_cast<std::uint32_t>(index); }
  /// What the value stands for, in place of what it says; `decoded` must outlive the line.
  void set_decoded_value(const std::string& decoded) { decoded_ = &decoded; }

  /// Compares the name, in any letter case.
  [[nodiscard]] bool is(std::string_view property) const;
  /// Each as written, such as "TYPE=WORK,FAX".
  [[nodiscard]] std::vector<std::string_view> parameters() const;
  /// The value of the first parameter whose name is spelled exactly so.
  [[nodiscard]] std::optional<std::string_view> parameter(std::string_view parameter_name) const;
  /// Its value is in quoted-printable, as vCard 2.1 writes with ENCODING=QUOTED-PRINTABLE or the bare word.
  [[nodiscard]] bool is_quoted_printable() const;

 private:
  const char* begin_ = nullptr;
  const std::string* decoded_ = nullptr;
  std::uint32_t text_size_ = 0;
  std::uint32_t head_size_ = 0;
  std::uint32_t name_start_ = 0;
  std::uint32_t name_size_ = 0;
  std::uint32_t index_ = 0;
  bool has_value_ = false;
};

ContentLine parse_content_line(std::string_view line);

/// Removes the first physical line and its break, which is CR LF, LF or CR.
std::string_view take_physical_line(std::string_view& text);

/// A text's logical lines, joined by line feeds, and what each of them came as.
struct UnfoldedLines {
  std::string text;
  /// For each logical line, in order, the offset in the text where it begins. It runs to where the next begins, or to
  /// the end: its folds, the soft line breaks of quoted-printable, the empty lines that these join to it and its own
  /// line break are all of it.
  std::vector<std::size_t> starts;

  /// The physical lines of one logical line, with their line breaks.
  [[nodiscard]] std::string_view source(std::string_view folded, std::size_t index) const;
};

/// Joins the folded lines, and makes every line break a line feed. A line in vCard 2.1's quoted-printable whose value
/// ends with "=" goes on, without it, on the next line (RFC 2045, section 6.7).
UnfoldedLines unfold_with_sources(std::string_view text);
std::string unfold_content_lines(std::string_view text);
std::vector<ContentLine> split_content_lines(std::string_view unfolded);

/// Ends each line with CR LF, and folds it at 75 octets without cutting a character.
std::string fold_content_lines(std::span<const std::string> lines);

/// What a quoted-printable value stands for (RFC 2045, section 6.7). An "=" that no two hexadecimal digits follow
/// stays as it is, but at the very end, where it is a soft line break.
std::string decode_quoted_printable(std::string_view value);

std::string unescape_text(std::string_view value);
std::string escape_ical_text(std::string_view text);

/// The components of a value such as N's, cut at the semicolons that are not escaped, and still escaped themselves.
std::vector<std::string_view> split_structured_value(std::string_view value);

/// "NAME:" and the escaped text.
std::string text_line(std::string_view name, std::string_view text);

}  // namespace velmor::dav
