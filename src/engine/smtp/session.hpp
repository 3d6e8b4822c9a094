#pragma once

#include <cstdint>
#include <optional>

#include "base/json.hpp"
#include "base/result.hpp"
#include "engine/smtp/capabilities.hpp"
#include "engine/smtp/connect_params.hpp"
#include "engine/smtp/connection.hpp"

namespace velmor {

enum class SmtpMechanism { Plain, Login };

constexpr auto json_names(SmtpMechanism) { return json::names("PLAIN", "LOGIN"); }

/// An encrypted connection that is ready for a transaction. It serves one operation, and is never shared or reused.
struct SmtpSession {
  SmtpConnection connection;
  /// Those announced under encryption.
  SmtpCapabilities capabilities;
  std::optional<SmtpMechanism> authenticated_with;
};

/// Connects, encrypts, greets and logs in. There is no fallback to the clear. A failure closes without QUIT.
Result<SmtpSession> open_smtp_session(const SmtpConnectParams& params, const SmtpTransport& transport);

struct SmtpTestReport {
  std::optional<SmtpMechanism> authentication;
  std::optional<std::uint64_t> maximum_size;
  bool starttls = false;

  static void fields(auto& self, auto&& field) {
    field("authentication", self.authentication);
    field("maximumSize", self.maximum_size);
    field("starttls", self.starttls);
  }
};

/// Opens a session as a send would, and quits.
Result<SmtpTestReport> test_smtp_server(const SmtpConnectParams& params, const SmtpTransport& transport);

}  // namespace velmor
