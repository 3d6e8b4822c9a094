#pragma once

#include <string>
#include <vector>

#include "base/result.hpp"
#include "engine/send/outgoing_message.hpp"

namespace velmor {

/// Valid addresses, trimmed.
struct Recipients {
  // As the headers show them, duplicates included.
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::vector<std::string> bcc;
  /// All of them, each once in its first spelling: 1 to 100.
  std::vector<std::string> envelope;
};

/// Every failure is `invalid_address`.
Result<Recipients> check_recipients(const OutgoingMessage& message);

}  // namespace velmor
