/*
 * Builds the bytes of an outgoing message and checks them by parsing them again.
 * `build_outgoing_mime` makes the message id, the header fields and a tree of parts, has them
 * written out, and returns them only if `verify_mime` finds the expected files. The parts refer to
 * texts and file bytes held elsewhere, so those must stay alive until the writing is done.
 */
#include "engine/send/outgoing_mime.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/identity.hpp"
#include "base/text.hpp"
#include "base/uuid.hpp"
#include "engine/send/signature_html.hpp"
#include "mime/field_writer.hpp"
#include "mime/message.hpp"
#include "mime/message_writer.hpp"

namespace velmor {
namespace {

constexpr std::size_t kMaxSubjectCharacters = 900;

std::string new_message_id(std::string_view sender) {
  return fmt::format("{}@{}", random_uuid(), ascii_lower(sender.substr(sender.rfind('@') + 1)));
}

// Returns a view into `id`, so the string behind it must live on. Repeated brackets go too:
// "<<a@b>>" becomes "a@b".
std::string_view clean_message_id(std::string_view id) {
  id = trim(id);
  while (id.starts_with('<')) id.remove_prefix(1);
  while (id.ends_with('>')) id.remove_suffix(1);
  return id;
}

/// The ids come from received mail: one that could break out of its header is dropped.
std::string thread_field(std::string_view name, std::span<const std::string> received) {
  std::vector<std::string> ids;
  for (const std::string& entry : received) {
    const std::string_view id = clean_message_id(entry);
    // The first test drops entries with nothing but brackets and blanks, such as "< >", which is
    // still a blank once cleaned.
    if (id.find_first_not_of("<> ") != std::string_view::npos && mime::is_writable_message_id(id)) ids.emplace_back(id);
  }
  // When no id is left the field is omitted altogether, rather than written empty.
  return ids.empty() ? std::string() : mime::message_id_field(name, ids);
}

std::string from_field(const mime::Address& sender) {
  const std::string_view name = trim(sender.name);
  // A name that merely repeats the address is left out, so the address is not shown twice.
  return mime::address_field("From", {{name == sender.address ? "" : std::string(name), sender.address}});
}

// An empty list gives an empty string, and so no header line. Addresses are written without
// display names.
std::string recipient_field(std::string_view name, const std::vector<std::string>& addresses) {
  std::vector<mime::Address> entries;
  entries.reserve(addresses.size());
  for (const std::string& address : addresses) entries.push_back({"", address});
  return entries.empty() ? std::string() : mime::address_field(name, entries);
}

// `recipients.bcc` gets no field, because these headers go to every recipient. `MailSender` adds
// that line to the sender's copy alone.
std::string header_fields(const OutgoingMessage& message, const mime::Address& sender, const Recipients& recipients,
                          const std::string& id) {
  std::string fields = from_field(sender);
  fields += mime::text_field("Subject", sanitize_server_text(message.subject, kMaxSubjectCharacters));
  fields += mime::message_id_field("Message-ID", {id});
  fields += mime::text_field("User-Agent", kProductName);
  fields += recipient_field("To", recipients.to);
  fields += recipient_field("Cc", recipients.cc);
  // A span of one over the optional's own string, so that both thread headers go through the same
  // filter.
  if (message.in_reply_to) fields += thread_field("In-Reply-To", std::span(&*message.in_reply_to, 1));
  fields += thread_field("References", message.references);
  return fields;
}

/// The texts, which must outlive the parts that show them.
struct Bodies {
  std::string plain;
  std::string html;
};

Bodies bodies_of(std::string_view text, const std::optional<CheckedSignatureImage>& signature) {
  // The HTML text exists only to show the signature; without an image it stays empty and
  // `body_part` does not use it.
  return {replace_all(text, "\r\n", "\n"),
          signature ? html_body_with_signature(text, signature->width, signature->height) : std::string()};
}

// With a signature the tree is alternative(plain, related(html, image)). Plain text comes first
// because mail readers prefer the last alternative they can show, and the image sits beside the
// HTML that refers to it.
mime::OutgoingPart body_part(const Bodies& bodies, const std::optional<CheckedSignatureImage>& signature) {
  auto plain = mime::text_part("text/plain", bodies.plain);
  if (!signature) return plain;
  auto image = mime::inline_part(signature->mime_type, signature_content_id(), signature->bytes);
  auto related = mime::multipart("related", {mime::text_part("text/html", bodies.html), std::move(image)});
  return mime::multipart("alternative", {std::move(plain), std::move(related)});
}

// The body must stay the first part, ahead of the files. Without attachments it is the root
// itself, with no "mixed" wrapper around a single part.
mime::OutgoingPart root_part(const Bodies& bodies, const OutgoingFiles& files) {
  std::vector<mime::OutgoingPart> parts{body_part(bodies, files.signature)};
  for (const auto& file : files.attachments) {
    parts.push_back(mime::attachment_part(file.name, file.mime_type, file.bytes));
  }
  return files.attachments.empty() ? parts.front() : mime::multipart("mixed", parts);
}

Result<> verify_signature(const mime::Message& message, const CheckedSignatureImage& signature) {
  const std::string id = signature_content_id();
  const auto has_id = [&](const mime::Attachment& part) {
    // The id read back may carry angle brackets, while the expected one is compared without them.
    return clean_message_id(part.content_id.value_or("")) == id;
  };
  const auto image = std::ranges::find_if(message.attachments, has_id);
  if (image == message.attachments.end()) {
    return fail("attachment_encoding",
                "La signature graphique manque dans le message MIME; aucun envoi n’a été effectué.");
  }
  // The image must be there exactly once, be referred to by the HTML through its "cid:" address,
  // and match the original byte for byte.
  const bool alone = std::ranges::count_if(message.attachments, has_id) == 1;
  const bool shown = message.html_body && message.html_body->contains("cid:" + id);
  if (!alone || !shown || image->content != signature.bytes) {
    return fail("attachment_encoding",
                "La signature graphique n’a pas pu être vérifiée dans le message MIME; aucun envoi n’a été effectué.");
  }
  return {};
}

Result<> verify_mime(std::string_view bytes, const OutgoingFiles& files) {
  const auto message = mime::parse_message(bytes);
  // The parser lists the inline image among the attachments: two files and a signature must read
  // back as three.
  if (message.attachments.size() != files.attachments.size() + (files.signature ? 1 : 0)) {
    return fail("attachment_encoding", "Une pièce jointe manque dans le message MIME; aucun envoi n’a été effectué.");
  }
  return files.signature ? verify_signature(message, *files.signature) : Result<>();
}

}  // namespace

Result<OutgoingMime> build_outgoing_mime(const OutgoingMessage& message, const mime::Address& sender,
                                         const Recipients& recipients, const OutgoingFiles& files, Instant date) {
  // Made once and used both in the header and in the result, so the id reported to the caller is
  // the one the message carries.
  const std::string id = new_message_id(sender.address);
  const Bodies bodies = bodies_of(message.text, files.signature);
  std::string bytes =
      mime::write_mime_message(header_fields(message, sender, recipients, id), date, root_part(bodies, files));
  // Comes before the result is returned, so a message that fails the check never reaches the SMTP
  // transaction.
  VELMOR_CHECK(verify_mime(bytes, files));
  return OutgoingMime{fmt::format("<{}>", id), std::move(bytes)};
}

}  // namespace velmor
