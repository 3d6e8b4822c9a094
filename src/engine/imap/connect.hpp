#pragma once

#include <stop_token>
#include <string_view>

#include "base/result.hpp"
#include "engine/accounts/account.hpp"
#include "engine/imap/session.hpp"
#include "net/tls_config.hpp"

namespace velmor {

/// What every connection is made with.
struct ImapContext {
  net::TlsConfig tls;
  /// Interrupts the connection, and every later wait of the session.
  std::stop_token stop;
  ImapLimits limits{};
};

/// Connects and logs in. TLS is always in place before the password is sent.
Result<ImapSession> connect_imap(const ImapSettings& settings, std::string_view password, const ImapContext& context);

/// Says LOGOUT, whatever comes of it.
void close_imap_session(ImapSession session);

/// Logs in and out on a connection of its own.
Result<> test_imap_login(const ImapSettings& settings, std::string_view password, const ImapContext& context);

}  // namespace velmor
