/*
 * Sends one message and files a copy of it, with `send_message` as the entry point. The registry
 * admits the request's key, `submit` gathers the route, files and recipients, builds the MIME text
 * and hands it to the SMTP server, and the copy is stored last. Failures up to and including the
 * SMTP transaction free the key for another try, while a failed copy only shows in the outcome.
 */
#include "engine/send/mail_sender.hpp"

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/accounts/validation.hpp"
#include "engine/client_id.hpp"
#include "engine/errors.hpp"
#include "engine/imap/message_fetch.hpp"
#include "engine/send/outgoing_mime.hpp"
#include "engine/send/recipients.hpp"
#include "engine/send/sent_copy.hpp"
#include "engine/smtp/transaction.hpp"

namespace velmor {
namespace {

// The trimmed key is what the registry sees, so the same id with blanks around it counts as the
// same send.
Result<std::string> send_key(const OutgoingMessage& message) {
  const std::string_view key = trim(message.send_id);
  if (!is_valid_client_id(key)) return fail(invalid_configuration("Identifiant d’envoi invalide."));
  return std::string(key);
}

Result<mime::Address> sender_of(const AccountConfig& account, const OutgoingMessage& message) {
  const std::string_view address = trim(account.email);
  if (!is_valid_email_address(address)) {
    return fail("invalid_address", "Renseignez l’adresse électronique du compte dans Réglages › Comptes.");
  }
  // The address is the account's own whatever the message says; only the display name can be
  // overridden, and an empty `from_name` does override it.
  return mime::Address{message.from_name.value_or(account.display_name), std::string(address)};
}

// Blind-copy recipients appear only in this copy. The line goes in front of the first header, so
// the rest needs no parsing.
std::string with_bcc_line(std::string message, const Recipients& recipients) {
  if (!recipients.bcc.empty()) message.insert(0, fmt::format("Bcc: {}\r\n", join(recipients.bcc, ", ")));
  return message;
}

}  // namespace

Result<SendOutcome> MailSender::send_message(std::string_view account_id, const OutgoingMessage& message) {
  // Runs before `admit`, so an account that cannot send returns early without leaving a key under
  // way.
  VELMOR_CHECK(sending_account(account_id));
  VELMOR_TRY(const auto key, send_key(message));
  VELMOR_TRY(auto earlier, registry_.admit(key));
  if (earlier) return *std::move(earlier);

  const auto submitted = submit(account_id, message);
  if (!submitted) {
    // Without this the key would stay under way, and each retry would get `send_in_progress`.
    registry_.release(key);
    return fail(submitted.error());
  }

  // The message has left: a repeated request learns so at once, however long the copy takes.
  SendOutcome outcome{submitted->message_id, {}};
  registry_.store_send_result(key, outcome);
  outcome.copy = store_sent_copy(pool_, submitted->account, submitted->copy);
  registry_.store_send_result(key, outcome);
  return outcome;
}

Result<AccountConfig> MailSender::sending_account(std::string_view account_id) const {
  VELMOR_TRY(auto account, accounts_.find_account(account_id));
  if (!account.smtp) {
    return fail("smtp_not_configured",
                "Le serveur d’envoi (SMTP) de ce compte n’est pas configuré : complétez-le dans Réglages › Comptes.");
  }
  return account;
}

Result<MailSender::Route> MailSender::route_of(std::string_view account_id) {
  // Read in the middle of a change of the account, one server's password would go to another.
  const auto no_change = logins_.begin_change(account_id);
  // Read again although `send_message` has checked it: that check ran outside the guard, and the
  // account may have changed since.
  VELMOR_TRY(auto account, sending_account(account_id));
  VELMOR_TRY(auto server, smtp_password(credentials_, account_id, *account.smtp, account.imap.username));
  return Route{std::move(account), std::move(server)};
}

Result<std::vector<PreparedAttachment>> MailSender::fetch_forwarded(const OutgoingMessage& message,
                                                                    std::string_view account_id) {
  if (!message.forward) return {};
  const ForwardSource& source = *message.forward;
  // The forwarded message may sit in another account than the one that sends.
  const std::string_view owner = source.account_id ? *source.account_id : account_id;
  VELMOR_TRY(const auto original, fetch_message(pool_, owner, source.folder, source.uid));
  return forwarded_attachments(original.raw);
}

Result<MailSender::Submitted> MailSender::submit(std::string_view account_id, const OutgoingMessage& message) {
  VELMOR_TRY(auto route, route_of(account_id));
  VELMOR_TRY(auto forwarded, fetch_forwarded(message, account_id));
  VELMOR_TRY(const auto sender, sender_of(route.account, message));
  VELMOR_TRY(const auto recipients, check_recipients(message));
  VELMOR_TRY(const auto files, prepare_files(message, std::move(forwarded)));
  VELMOR_TRY(auto built, build_outgoing_mime(message, sender, recipients, files, clocks_.wall()));
  // Everything that can be refused locally has been by now. The envelope includes the blind-copy
  // addresses, which the bytes do not name. These bytes are moved into the copy only after the
  // transaction has used them.
  VELMOR_CHECK(smtp_transaction(route.server, transport_, {sender.address, recipients.envelope}, built.bytes));
  return Submitted{std::move(route.account), std::move(built.message_id),
                   with_bcc_line(std::move(built.bytes), recipients)};
}

}  // namespace velmor
