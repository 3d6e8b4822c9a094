/*
 * Sends a message, and tries out SMTP settings before they are relied on. Both use the transport
 * of the engine's mail sender, so a test goes the way that a real message would.
 */
#include "commands/areas.hpp"
#include "engine/accounts/validation.hpp"
#include "engine/engine.hpp"
#include "engine/smtp/session.hpp"

namespace velmor {
namespace {

Result<SendOutcome> mail_send(const Call& call, std::string_view account_id, const OutgoingMessage& message) {
  return call.engine.mail_sender.send_message(account_id, message);
}

/// Tries settings that need not be saved yet: `account_id` only names the stored passwords.
Result<SmtpTestReport> account_test_smtp(const Call& call, std::optional<std::string_view> account_id,
                                         const SmtpSettings& smtp, std::string_view imap_username,
                                         std::optional<std::string_view> password) {
  // Settings that fail validation end here, before a password is looked up or a server contacted.
  VELMOR_CHECK(validate_smtp_settings(smtp));
  // A password that was not given is passed on as an empty text.
  VELMOR_TRY(const auto params,
             smtp_password(call.engine.credentials, account_id, smtp, imap_username, password.value_or("")));
  return test_smtp_server(params, call.engine.mail_sender.transport());
}

}  // namespace

void add_send_commands(CommandTable& table) {
  table.add("mail_send", Mode::Async, mail_send, "accountId", "message");
  table.add("account_test_smtp", Mode::Async, account_test_smtp, "accountId", "smtp", "imapUsername", "password");
}

}  // namespace velmor
