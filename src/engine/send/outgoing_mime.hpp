#pragma once

#include <string>

#include "base/result.hpp"
#include "base/time.hpp"
#include "engine/send/outgoing_files.hpp"
#include "engine/send/outgoing_message.hpp"
#include "engine/send/recipients.hpp"
#include "mime/address.hpp"

namespace velmor {

struct OutgoingMime {
  /// With its angle brackets.
  std::string message_id;
  /// Names no blind-copy recipient.
  std::string bytes;
};

/// Writes the message, then reads it back: if a file did not survive, the failure is `attachment_encoding`.
/// Of `message`, only the subject, the text and the ids of the thread are used.
Result<OutgoingMime> build_outgoing_mime(const OutgoingMessage& message, const mime::Address& sender,
                                         const Recipients& recipients, const OutgoingFiles& files, Instant date);

}  // namespace velmor
