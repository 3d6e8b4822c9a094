#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "engine/send/outgoing_message.hpp"

namespace velmor {

/// For the attachments and the signature image together, decoded.
constexpr std::size_t kMaxOutgoingFileBytes = 26'214'400;

struct PreparedAttachment {
  /// Has been through `safe_file_name`.
  std::string name;
  /// As declared: not checked.
  std::string mime_type;
  std::string bytes;
};

struct CheckedSignatureImage {
  std::string bytes;
  /// "image/png" or "image/jpeg", and the bytes agree.
  std::string mime_type;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct OutgoingFiles {
  /// The user's, then those of the message forwarded.
  std::vector<PreparedAttachment> attachments;
  std::optional<CheckedSignatureImage> signature;
};

/// The attachments of a raw message.
std::vector<PreparedAttachment> forwarded_attachments(std::string_view original);

/// Decodes and checks the files of a message, and stops at the first that takes them past their common limit.
Result<OutgoingFiles> prepare_files(const OutgoingMessage& message, std::vector<PreparedAttachment> forwarded);

}  // namespace velmor
