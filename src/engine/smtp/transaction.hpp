#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "engine/smtp/connect_params.hpp"
#include "engine/smtp/connection.hpp"

namespace velmor {

struct SmtpEnvelope {
  std::string sender;
  std::vector<std::string> recipients;
};

EngineError message_too_large();

/// Submits one message on a connection of its own, to all its recipients or to none.
/// After `send_uncertain` the server may have accepted it; after any other failure it has not.
Result<> smtp_transaction(const SmtpConnectParams& params, const SmtpTransport& transport, const SmtpEnvelope& envelope,
                          std::string_view message);

}  // namespace velmor
