#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "engine/accounts/account.hpp"
#include "engine/accounts/credential_store.hpp"

namespace velmor {

struct SmtpCredentials {
  std::string user;
  std::string password;
};

struct SmtpConnectParams {
  std::string host;
  std::uint16_t port = 0;
  SecurityMode security = SecurityMode::Tls;
  /// None for a server that wants no login.
  std::optional<SmtpCredentials> credentials;
};

/// The parameters of one connection. A password that the user typed wins over the account's stored one; an empty one
/// counts as none. May wait on the secret store.
Result<SmtpConnectParams> smtp_password(CredentialStore& store, std::optional<std::string_view> account_id,
                                        const SmtpSettings& smtp, std::string_view imap_username,
                                        std::string_view typed_password = {});

}  // namespace velmor
