/*
 * Turns a fetched message into what the interface shows: header fields, plain text with a preview,
 * an HTML document and a list of attachments. The HTML goes through the inline images, the
 * sanitizer and, if a network is given, the loading of remote images, before it is set into a
 * fixed page frame. The attachments come last, since the sanitizer reports which of them the page
 * already shows.
 */
#include "engine/message/message_view.hpp"

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/message/sanitizer.hpp"
#include "engine/remote_images/remote_images.hpp"
#include "mime/headers.hpp"
#include "mime/message.hpp"

namespace velmor {
namespace {

// The policy admits images and fonts from `data:` URLs only, so a remote picture can appear only
// once it has been embedded in the page. Inline styles are let in, which the style block here
// needs as well.
constexpr std::string_view kDocumentStart =
    R"(<!doctype html><html><head><meta charset="utf-8"><meta http-equiv="Content-Security-Policy" )"
    R"(content="default-src 'none'; img-src data:; style-src 'unsafe-inline'; font-src data:">)"
    R"(<meta name="referrer" content="no-referrer"><style>html{background:#fff;color:#17231b})"
    R"(body{margin:0;padding:24px 40px 48px;font:15px/1.55 -apple-system,BlinkMacSystemFont,'Segoe UI',sans-serif;)"
    R"(overflow-wrap:anywhere}img{max-width:100%;height:auto}pre{white-space:pre-wrap}table{max-width:100%})"
    R"(a{color:#2878a8}</style></head><body>)";
constexpr std::string_view kDocumentEnd = "</body></html>";
constexpr std::size_t kMaxPreviewBytes = 180;
constexpr std::string_view kEllipsis = "...";

std::string preview_of(std::string_view text) {
  std::string start{first_bytes(text, kMaxPreviewBytes)};
  // A text of 200 bytes keeps at most 177 and gets the three dots, which stay within the 180. The
  // cut precedes the folding of white space, so the preview may end up shorter.
  if (text.size() > kMaxPreviewBytes)
    start = std::string{first_bytes(text, kMaxPreviewBytes - kEllipsis.size())} += kEllipsis;

  std::string preview;
  for (auto rest = trim(start); !rest.empty();) {
    const char32_t character = take_character(rest);
    append_utf8(preview, is_white_space(character) ? U' ' : character);
    // The run's first character has already become one space, and the rest of the run is dropped
    // here: a line break between two blanks leaves a single space.
    if (is_white_space(character)) rest = trim_start(rest);
  }
  return preview;
}

std::string bracketed(std::string_view id) { return fmt::format("<{}>", id); }

void show_headers(const mime::Headers& headers, MessageView& view) {
  auto [name, address] = mime::first_address(headers.from());
  view.subject = headers.subject();
  view.from_name = std::move(name);
  view.from_address = std::move(address);
  view.to = mime::address_list(headers.to());
  view.cc = mime::address_list(headers.cc());
  view.reply_to = mime::address_list(headers.reply_to());
  view.date = headers.date().value_or("");
  if (const auto id = headers.message_id()) view.message_id = bracketed(*id);
  for (const auto& id : headers.references()) view.references.push_back(bracketed(id));
}

void show_html(const SanitizedHtml& sanitized, const std::optional<ImageNetwork>& network, MessageView& view) {
  view.truncated = sanitized.truncated;
  view.blocked_remote_images = sanitized.blocked_images;
  if (!network) {
    view.html = fmt::format("{}{}{}", kDocumentStart, sanitized.html, kDocumentEnd);
    return;
  }
  const auto inlined =
      inline_remote_images(sanitized.html, sanitized.remote_sources, sanitized.remote_urls, sanitized.budget, *network);
  view.html = fmt::format("{}{}{}", kDocumentStart, inlined.fragment, kDocumentEnd);
  // Replaces the sanitizer's count set above, because some of those images may have been loaded by
  // now.
  view.blocked_remote_images = inlined.blocked;
  view.remote_images_loaded = inlined.loaded;
}

std::vector<AttachmentInfo> list_attachments(const mime::Message& message, const std::set<std::size_t>& embedded) {
  std::vector<AttachmentInfo> listed;
  for (std::size_t index = 0; index < message.attachments.size(); ++index) {
    const auto& part = message.attachments[index];
    // An embedded picture is left out only when it has no file name; a named one is listed even
    // though the page shows it. `index` remains the position in the message, so if attachment 0 is
    // skipped, the first one listed has index 1.
    if (!part.has_file_name && embedded.contains(index)) continue;
    listed.push_back({.index = index, .name = part.name, .mime_type = part.mime_type(), .size = part.content.size()});
  }
  return listed;
}

}  // namespace

Result<MessageView> build_message_view(Uid uid, const FetchedMessage& fetched,
                                       const std::optional<ImageNetwork>& network) {
  const auto message = mime::parse_message(fetched.raw);

  MessageView view;
  view.uid = uid;
  view.seen = fetched.seen;
  view.flagged = fetched.flagged;
  show_headers(mime::Headers{fetched.raw}, view);
  view.text = message.text();
  if (view.text) view.preview = preview_of(*view.text);

  // Declared outside the branch so that a message without HTML has an empty set of embedded
  // attachments, and all of its attachments are listed.
  SanitizedHtml sanitized;
  if (message.html_body) {
    // One budget serves both the inline images and the sanitizer, so they draw on the same
    // allowance.
    EmbeddingBudget budget;
    const auto inline_images = collect_inline_images(message.attachments, budget);
    sanitized = sanitize_html(*message.html_body, inline_images,
                              network ? RemoteImages::Allowed : RemoteImages::Blocked, budget);
    show_html(sanitized, network, view);
  }
  view.attachments = list_attachments(message, sanitized.embedded_attachments);
  return view;
}

}  // namespace velmor
