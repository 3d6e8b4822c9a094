#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::mime {

/// The value of a Content-Type field without its parameters, in lower case.
struct MediaType {
  std::string type;
  std::string subtype;  ///< Empty when the sender gave none.

  bool operator==(const MediaType&) const = default;
};

/// A message or one of its parts, cut into header fields and body. It points into the bytes it was given.
class Entity {
 public:
  /// Lines may end in CRLF or LF. Header lines that are no fields are passed over, and so are fields past the 10,000th.
  explicit Entity(std::string_view bytes);

  [[nodiscard]] bool has_fields() const { return !fields_.empty(); }
  /// The last field called `name`, unfolded and trimmed, but not decoded. Values are cut at 256 KiB.
  [[nodiscard]] std::optional<std::string> field(std::string_view name) const;
  /// The word that begins a field such as Content-Disposition, in lower case; empty when there is none.
  [[nodiscard]] std::string keyword(std::string_view name) const;
  /// A parameter of a field, as `find_parameter` gives it.
  [[nodiscard]] std::optional<std::string> parameter(std::string_view name, std::string_view parameter) const;
  /// Nothing without a Content-Type. One that cannot be read, a word that is no type and has no subtype, is text/plain.
  [[nodiscard]] std::optional<MediaType> media_type() const;
  /// Still in its transfer encoding.
  [[nodiscard]] std::string_view body() const { return body_; }

 private:
  struct Field {
    std::string_view name;
    std::string_view value;
  };

  std::vector<Field> fields_;
  std::string_view body_;
};

/// The parts of a multipart body; none when `boundary` never occurs. The last of `max_parts` holds all the rest.
std::vector<std::string_view> split_multipart(std::string_view body, std::string_view boundary, std::size_t max_parts);

/// Whether a multipart body holds nothing but white space and its own delimiters, as a desktop mailer writes an empty
/// multipart/alternative.
bool holds_no_part(std::string_view body, std::string_view boundary);

}  // namespace velmor::mime
