/*
 * Submits one message over a fresh session: the sender, then every recipient, then the content.
 * Each stage runs only if the one before it succeeded, and a single refused recipient stops the
 * message for all. Failures up to the terminating dot mean that nothing was sent. After it, a lost
 * connection or a missing reply becomes `send_uncertain`, so that the user checks before sending
 * again.
 */
#include "engine/smtp/transaction.hpp"

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/smtp/session.hpp"

namespace velmor {
namespace {

// The server accepts the recipient and will pass the message on, so this counts as success.
constexpr int kWillForward = 251;
constexpr int kStartInput = 354;
constexpr int kTooLarge = 552;

EngineError message_rejected() {
  return {"message_rejected", "Le serveur d’envoi a refusé le message. Il n’a pas été envoyé."};
}

EngineError send_uncertain() {
  return {"send_uncertain",
          "La connexion a été coupée pendant la confirmation : le message est peut-être parti. "
          "Vérifiez « Envoyés » ou auprès des destinataires avant de renvoyer."};
}

/// Judges a reply that may also refuse the message for its size.
Result<> expect_accepted(const SmtpReply& reply, EngineError refusal) {
  // Judges both the answer to MAIL and the final verdict, as a server may object to the size at
  // either point. The refusal given by the caller is used for any code but 552.
  if (reply.code == SmtpReply::kOk) return {};
  return fail(reply.explain(reply.code == kTooLarge ? message_too_large() : std::move(refusal)));
}

bool needs_smtputf8(const SmtpEnvelope& envelope) {
  return !is_ascii(envelope.sender) || !std::ranges::all_of(envelope.recipients, is_ascii);
}

Result<std::string> mail_command(const SmtpCapabilities& server, const SmtpEnvelope& envelope, std::size_t size) {
  // `size` is that of the message before its dots are doubled, which is how the SIZE extension
  // counts. With a limit of 1000 bytes, 1000 passes and 1001 fails here, before MAIL is sent.
  if (server.size_limit && size > *server.size_limit) return fail(message_too_large());
  std::string command = fmt::format("MAIL FROM:<{}>", envelope.sender);
  if (server.keywords.contains("SIZE")) command += fmt::format(" SIZE={}", size);
  if (!needs_smtputf8(envelope)) return command;
  // One non-ASCII address, whether sender or recipient, is enough to need this extension.
  if (!server.keywords.contains("SMTPUTF8")) {
    return fail("invalid_address", "Le serveur n’accepte pas les adresses avec caractères accentués.");
  }
  return command + " SMTPUTF8";
}

Result<> name_sender(SmtpSession& session, const SmtpEnvelope& envelope, std::size_t size) {
  VELMOR_TRY(const auto command, mail_command(session.capabilities, envelope, size));
  VELMOR_TRY(const auto reply, session.connection.smtp_command(command));
  return expect_accepted(reply, {"sender_rejected", "Le serveur d’envoi a refusé l’adresse d’expéditeur."});
}

/// Tries them all, so that the user learns of every refused address at once.
Result<> name_recipients(SmtpConnection& connection, const std::vector<std::string>& recipients) {
  std::vector<std::string> refused;
  SmtpReply last_refusal;
  for (const std::string& recipient : recipients) {
    // A broken connection ends the loop at once; only a refusal lets it go on to the next address.
    VELMOR_TRY(auto reply, connection.smtp_command(fmt::format("RCPT TO:<{}>", recipient)));
    if (reply.code == SmtpReply::kOk || reply.code == kWillForward) continue;
    refused.push_back(recipient);
    // The error lists every refused address but quotes the server's words for the last one only.
    last_refusal = std::move(reply);
  }
  if (refused.empty()) return {};

  // Drops the sender and the recipients already accepted. With one address refused out of three,
  // the other two get nothing either.
  std::ignore = connection.smtp_command("RSET");
  return fail(last_refusal.explain(
      {"recipient_rejected",
       fmt::format("Le serveur d’envoi a refusé : {}. Aucun message n’a été envoyé.", join(refused, ", "))}));
}

/// The message as DATA carries it: leading dots doubled, and a final CRLF. The terminator is not included.
std::string dot_stuff(std::string_view message) {
  constexpr std::size_t kRoomForDots = 64;
  std::string stuffed;
  stuffed.reserve(message.size() + kRoomForDots);
  while (!message.empty()) {
    // The last line may lack a line feed: find then gives npos, and the minimum selects all that
    // is left. "ab\ncd" is taken as 3 bytes, then 2. The loop condition keeps size() - 1 from
    // wrapping around.
    const std::size_t line_size = std::min(message.find('\n'), message.size() - 1) + 1;
    // The server removes one leading dot from each line, and a line holding a single dot would end
    // the message early.
    if (message.starts_with('.')) stuffed += '.';
    stuffed += message.substr(0, line_size);
    message.remove_prefix(line_size);
  }
  // The terminating dot must stand at the start of a line.
  if (!stuffed.ends_with("\r\n")) stuffed += "\r\n";
  return stuffed;
}

Result<> transfer(SmtpConnection& connection, std::string_view message) {
  VELMOR_TRY(const auto reply, connection.smtp_command("DATA"));
  if (reply.code != kStartInput) return fail(reply.explain(message_rejected()));
  // A failure here is still a certain one, because the server has not seen the end of the message.
  VELMOR_CHECK(connection.smtp_write_message(dot_stuff(message)));

  // From the terminator on, silence no longer proves that the server does not have the message.
  if (!connection.smtp_write_data(".\r\n")) return fail(send_uncertain());
  const auto verdict = connection.read_verdict();
  if (!verdict) return fail(send_uncertain());
  return expect_accepted(*verdict, message_rejected());
}

Result<> submit(SmtpSession& session, const SmtpEnvelope& envelope, std::string_view message) {
  VELMOR_CHECK(name_sender(session, envelope, message.size()));
  VELMOR_CHECK(name_recipients(session.connection, envelope.recipients));
  return transfer(session.connection, message);
}

}  // namespace

EngineError message_too_large() {
  return {"message_too_large", "Le message dépasse la taille acceptée par le serveur d’envoi."};
}

Result<> smtp_transaction(const SmtpConnectParams& params, const SmtpTransport& transport, const SmtpEnvelope& envelope,
                          std::string_view message) {
  VELMOR_TRY(auto session, open_smtp_session(params, transport));
  auto outcome = submit(session, envelope, message);
  // After an uncertain end the connection is broken or silent, and QUIT would only add its own
  // wait. In the other cases the result of QUIT does not alter the outcome.
  if (outcome || outcome.error().code != "send_uncertain") session.connection.smtp_quit();
  return outcome;
}

}  // namespace velmor
