/*
 * Gathers host, port, security and login for one SMTP connection from the settings, the IMAP user
 * name and either a typed or a stored password.
 */
#include "engine/smtp/connect_params.hpp"

#include <utility>

#include "base/text.hpp"
#include "engine/errors.hpp"

namespace velmor {
namespace {

Result<std::string> stored_password(CredentialStore& store, std::optional<std::string_view> account_id,
                                    const SmtpSettings& smtp) {
  if (!account_id) return fail(invalid_configuration("Mot de passe SMTP manquant."));
  // With shared credentials the password is the account's own; otherwise it is stored under a
  // separate SMTP name.
  if (smtp.same_credentials) return store.cached_password(*account_id);
  return store.load_password(smtp_credential_name(*account_id));
}

}  // namespace

Result<SmtpConnectParams> smtp_password(CredentialStore& store, std::optional<std::string_view> account_id,
                                        const SmtpSettings& smtp, std::string_view imap_username,
                                        std::string_view typed_password) {
  SmtpConnectParams params{std::string(trim(smtp.host)), smtp.port, smtp.security, std::nullopt};
  // Returns before the store is touched, with the credentials left empty.
  if (!smtp.authenticate) return params;

  const std::string_view user = smtp.same_credentials ? imap_username : smtp.username;
  // This assignment fills the optional, which the line that stores the password below depends on.
  // The user name is trimmed but the password is not, since blanks may belong to it.
  params.credentials = {std::string(trim(user)), std::string(typed_password)};
  if (typed_password.empty()) {
    VELMOR_TRY(params.credentials->password, stored_password(store, account_id, smtp));
  }
  return params;
}

}  // namespace velmor
