#include "mime/message.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "html/plain_text.hpp"
#include "mime/charset.hpp"
#include "mime/encoded_words.hpp"
#include "mime/gmime.hpp"

namespace velmor::mime {
namespace {

constexpr int kMaxDepth = 32;  // Real messages stay under 10.
constexpr std::size_t kMaxParts = 5'000;

/// Where a part stands, which decides whether it can be a body.
struct Place {
  int depth = 0;
  bool is_first = true;
  bool may_be_body = true;
  bool in_digest = false;
};

std::optional<std::string> file_name(const Entity& part) {
  auto name = part.parameter("Content-Disposition", "filename");
  if (!name) name = part.parameter("Content-Type", "name");
  // RFC 2047 forbids encoded words in a parameter, but most mailers write them there.
  return name ? decode_header_text(*name) : name;
}

std::string content(const Entity& part) {
  return decode_transfer(part.body(), part.keyword("Content-Transfer-Encoding"));
}

/// What became of a part.
enum class Sorted {
  /// It holds nothing to show or save: neither a body nor an attachment.
  Nothing,
  Listed,
  GaveBody,
};

/// Malformed messages hold parts with nothing in them: an empty multipart, or neither a field nor a byte between two
/// delimiters.
bool is_blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

class PartSorter {
 public:
  Message sort(const Entity& root) && {
    // A message that holds nothing at all still has an empty text, as a single empty part has.
    if (sort_part(root, {}) == Sorted::Nothing && !message_.html_body) message_.plain_body.emplace();
    return std::move(message_);
  }

 private:
  // NOLINTBEGIN(misc-no-recursion): `kMaxDepth` bounds it.

  Sorted sort_part(const Entity& part, const Place& place) {
    auto type = part.media_type();
    if (!type && place.in_digest) type = {"message", "rfc822"};
    const bool is_multipart = type && type->type == "multipart";
    if (is_multipart && place.depth < kMaxDepth && parts_left_ > 0) {
      const auto boundary = part.parameter("Content-Type", "boundary").value_or("");
      const auto children = split_multipart(part.body(), boundary, parts_left_);
      if (!children.empty()) return sort_children(children, type->subtype, place);
      if (holds_no_part(part.body(), boundary)) return Sorted::Nothing;
      type.reset();  // Without its boundary it can only be read as text.
    }
    if (!part.has_fields() && is_blank(part.body())) return Sorted::Nothing;
    if (take_as_body(part, type, place)) return Sorted::GaveBody;
    add_attachment(part, std::move(type));
    return Sorted::Listed;
  }

  /// Alternatives each offer a body. Elsewhere the first part that has one gives it, and later texts are listed as
  /// attachments, since the reader shows one body and would hide them. A part with nothing in it counts for nothing.
  Sorted sort_children(const std::vector<std::string_view>& children, std::string_view subtype, const Place& parent) {
    parts_left_ -= children.size();
    Place place{.depth = parent.depth + 1, .may_be_body = parent.may_be_body, .in_digest = subtype == "digest"};
    Sorted outcome = Sorted::Nothing;
    for (const auto child : children) {
      const Sorted sorted = sort_part(Entity{child}, place);
      if (sorted == Sorted::Nothing) continue;
      outcome = std::max(outcome, sorted);
      if (subtype == "alternative") continue;
      place.is_first = false;
      if (outcome == Sorted::GaveBody) place.may_be_body = false;
    }
    return outcome;
  }

  // NOLINTEND(misc-no-recursion)

  bool take_as_body(const Entity& part, const std::optional<MediaType>& type, const Place& place) {
    auto* const body = body_of_type(type);
    if (body == nullptr || body->has_value() || !place.may_be_body) return false;
    if (part.keyword("Content-Disposition") == "attachment" || (!place.is_first && file_name(part))) return false;
    *body = decode_charset(content(part), part.parameter("Content-Type", "charset").value_or(""));
    return true;
  }

  std::optional<std::string>* body_of_type(const std::optional<MediaType>& type) {
    if (!type || type == MediaType{"text", "plain"} || type == MediaType{"text", ""}) return &message_.plain_body;
    return type == MediaType{"text", "html"} ? &message_.html_body : nullptr;
  }

  void add_attachment(const Entity& part, std::optional<MediaType> type) {
    const auto name = file_name(part);
    message_.attachments.push_back({
        .name = name.value_or(fmt::format("piece-jointe-{}", message_.attachments.size() + 1)),
        .has_file_name = name.has_value(),
        .type = std::move(type),
        .content_id = part.field("Content-ID"),
        .content = content(part),
    });
  }

  Message message_;
  std::size_t parts_left_ = kMaxParts;
};

}  // namespace

std::string Attachment::mime_type() const {
  if (!type) return "application/octet-stream";
  return type->type + '/' + (type->subtype.empty() ? "octet-stream" : type->subtype);
}

std::optional<std::string> Message::text() const {
  if (plain_body || !html_body) return plain_body;
  return html::plain_text(*html_body);
}

Message parse_message(std::string_view raw) { return PartSorter{}.sort(Entity{raw}); }

}  // namespace velmor::mime
