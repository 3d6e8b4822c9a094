/*
 * Turns the files of an outgoing message into checked, decoded bytes. `prepare_files` takes the
 * user's attachments, then those `forwarded_attachments` drew from the original, then the
 * signature image, and charges each to one shared budget. The first failure ends the work, and no
 * partial result is returned.
 */
#include "engine/send/outgoing_files.hpp"

#include <utility>

#include <fmt/format.h>

#include "base/base64.hpp"
#include "engine/accounts/signature_image.hpp"
#include "engine/errors.hpp"
#include "engine/file_names.hpp"
#include "engine/smtp/transaction.hpp"
#include "mime/message.hpp"

namespace velmor {
namespace {

// Base64 writes 4 characters for each 3 bytes begun: (26,214,400 + 2) / 3 = 8,738,134 groups, so
// 34,952,536 characters.
constexpr std::size_t kMaxAttachmentBase64Size = (kMaxOutgoingFileBytes + 2) / 3 * 4;

// A running total over all files of one message. A total of exactly `kMaxOutgoingFileBytes`
// passes, one byte more fails.
class ByteBudget {
 public:
  Result<> spend(std::string_view bytes) {
    spent_ += bytes.size();
    if (spent_ > kMaxOutgoingFileBytes) return fail(message_too_large());
    return {};
  }

 private:
  std::size_t spent_ = 0;
};

Result<PreparedAttachment> decode_attachment(const OutgoingAttachment& attachment) {
  // Tested on the encoded text, so an oversized file is refused before memory is spent on decoding
  // it. Rounding lets up to two bytes too many through, which the budget then catches.
  if (attachment.data.size() > kMaxAttachmentBase64Size) return fail(message_too_large());
  std::string name = safe_file_name(attachment.name);
  auto bytes = decode_base64(attachment.data);
  if (!bytes)
    return fail("attachment_invalid", fmt::format("La pièce jointe « {} » est illisible ou corrompue.", name));
  return PreparedAttachment{std::move(name), attachment.mime_type, *std::move(bytes)};
}

Result<CheckedSignatureImage> check_outgoing_signature_image(const OutgoingSignatureImage& image) {
  const std::string_view magic = file_signature(image.mime_type);
  // An empty `magic` has to be refused here: every string starts with an empty one, so the
  // comparison with the decoded bytes below would pass for any content.
  if (magic.empty() || !is_valid_signature_side(image.width) || !is_valid_signature_side(image.height)) {
    return fail(invalid_configuration("La signature graphique est invalide."));
  }
  if (image.data.empty() || image.data.size() > kMaxSignatureBase64Size) {
    return fail("message_too_large", "La signature graphique dépasse la limite de 600 Ko.");
  }
  auto bytes = decode_base64(image.data);
  if (!bytes) return fail("attachment_invalid", "La signature graphique est illisible ou corrompue.");
  if (!bytes->starts_with(magic)) {
    return fail(invalid_configuration("Le fichier de signature ne correspond pas à une image PNG ou JPEG valide."));
  }
  return CheckedSignatureImage{*std::move(bytes), image.mime_type, image.width, image.height};
}

}  // namespace

std::vector<PreparedAttachment> forwarded_attachments(std::string_view original) {
  auto message = mime::parse_message(original);
  std::vector<PreparedAttachment> attachments;
  attachments.reserve(message.attachments.size());
  for (mime::Attachment& part : message.attachments) {
    // Names in received mail go through `safe_file_name` just like the user's own.
    attachments.push_back({safe_file_name(part.name), part.mime_type(), std::move(part.content)});
  }
  return attachments;
}

Result<OutgoingFiles> prepare_files(const OutgoingMessage& message, std::vector<PreparedAttachment> forwarded) {
  OutgoingFiles files;
  ByteBudget budget;
  for (const OutgoingAttachment& attachment : message.attachments) {
    VELMOR_TRY(auto prepared, decode_attachment(attachment));
    VELMOR_CHECK(budget.spend(prepared.bytes));
    files.attachments.push_back(std::move(prepared));
  }
  for (PreparedAttachment& prepared : forwarded) {
    // These bytes are decoded already, so only the shared limit is left to check.
    VELMOR_CHECK(budget.spend(prepared.bytes));
    files.attachments.push_back(std::move(prepared));
  }
  if (message.signature_image) {
    VELMOR_TRY(files.signature, check_outgoing_signature_image(*message.signature_image));
    // The image has its own smaller limit, yet still counts towards the common one: attachments
    // that fill the budget leave no room for it.
    VELMOR_CHECK(budget.spend(files.signature->bytes));
  }
  return files;
}

}  // namespace velmor
