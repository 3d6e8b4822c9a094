/*
 * Opens an IMAP session in a fixed order: connect, set up TLS, read the greeting, log in.
 * Depending on the security mode, the greeting comes before or after the TLS handshake. Each step
 * returns early on failure, so the password is sent only once TLS and greeting have both
 * succeeded. Failures are turned into engine errors here, with a refused login told apart from a
 * server that is merely busy.
 */
#include "engine/imap/connect.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "base/text.hpp"
#include "engine/errors.hpp"
#include "engine/imap/step.hpp"

namespace velmor {
namespace {

Result<> read_greeting(ImapSession& session) {
  VELMOR_TRY(const auto response, or_engine_error(session.listen(net::deadline_in(session.limits().connect))));
  // An empty response means that the deadline passed with nothing to read.
  if (!response) return fail(timeout_error());
  const auto* greeting = std::get_if<imap::StatusResponse>(&*response);
  // A greeting is an untagged status response. Anything else, or a status such as BYE, ends the
  // attempt as a protocol error.
  if (greeting == nullptr || !greeting->tag.empty()) return fail(protocol_error());
  if (greeting->status != imap::Status::Ok && greeting->status != imap::Status::Preauth) return fail(protocol_error());
  return {};
}

/// RFC 5530: the server cannot let the account in for now, whatever the password. Large providers answer so when an
/// account has too many connections or a back end is down.
constexpr std::array<std::string_view, 4> kBusyCodes{"UNAVAILABLE", "INUSE", "LIMIT", "SERVERBUG"};

/// The words that RFC 3501 asks to show the user, which follow an ALERT code.
class Alerts {
 public:
  // Text under any other code is ignored; several alerts are joined with spaces.
  void note(std::string_view code, std::string_view text) {
    if (!equals_ignoring_case(code, "ALERT")) return;
    if (const auto words = imap::human_text(text); !words.empty())
      text_ += (text_.empty() ? "" : " ") + std::string(words);
  }

  [[nodiscard]] EngineError shown_in(EngineError error) const { return append_server_text(std::move(error), text_); }

 private:
  std::string text_;
};

// Only the bracketed code decides: a NO with [UNAVAILABLE] is a busy server, while one with no
// code counts as wrong credentials.
EngineError login_refusal(const ImapRefusal& refusal) {
  const bool busy =
      std::ranges::any_of(kBusyCodes, [&](auto code) { return equals_ignoring_case(refusal.code, code); });
  return busy ? server_busy() : auth_failed();
}

Result<> log_in(ImapSession& session, const ImapSettings& settings, std::string_view password) {
  Alerts alerts;
  const auto note = [&](const imap::StatusResponse& response) { alerts.note(response.code, response.text); };
  // Alerts may arrive in status responses while LOGIN is still running, so they are collected as
  // they come and used only if the login is refused.
  const auto outcome = with_imap_timeout(session).run("LOGIN", {trim(settings.username), password},
                                                      imap::on<imap::StatusResponse>(note));
  const auto* refusal = outcome ? nullptr : std::get_if<ImapRefusal>(&outcome.error());
  // Success and failures other than a refusal, such as a lost connection, leave here without the
  // alerts.
  if (refusal == nullptr) return or_engine_error(outcome);
  alerts.note(refusal->code, refusal->text);
  return fail(alerts.shown_in(login_refusal(*refusal)));
}

// Replaces only a refusal by the given error; a transport failure keeps its own, so a dropped
// connection is not reported as missing STARTTLS.
Result<> refused_as(const ImapResult<>& outcome, EngineError refusal) {
  if (!outcome && std::holds_alternative<ImapRefusal>(outcome.error())) return fail(std::move(refusal));
  return or_engine_error(outcome);
}

Result<> secure(ImapSession& session, SecurityMode security, std::string_view host, const net::TlsConfig& tls) {
  const auto limit = session.limits().connect;
  const auto handshake = [&] { return or_engine_error(session.start_tls(tls, host, net::deadline_in(limit))); };
  // With direct TLS the server speaks only after the handshake. In the other mode it greets in
  // clear text first, and sends no second greeting after STARTTLS.
  if (security == SecurityMode::Tls) {
    VELMOR_CHECK(handshake());
    return read_greeting(session);
  }
  VELMOR_CHECK(read_greeting(session));
  // A refused STARTTLS stops here; there is no falling back to an unencrypted login.
  VELMOR_CHECK(refused_as(ImapStep(session, limit).run("STARTTLS"), starttls_unavailable()));
  return handshake();
}

}  // namespace

Result<ImapSession> connect_imap(const ImapSettings& settings, std::string_view password, const ImapContext& context) {
  const auto host = trim(settings.host);
  if (!net::is_valid_server_name(host)) return fail(invalid_configuration("Adresse du serveur IMAP invalide."));

  auto stream = net::Stream::connect(host, settings.port, net::deadline_in(context.limits.connect), context.stop,
                                     context.limits.keepalive);
  if (!stream) return fail(map_io_error(stream.error()));
  ImapSession session(*std::move(stream), context.limits);
  VELMOR_CHECK(secure(session, settings.security, host, context.tls));
  VELMOR_CHECK(log_in(session, settings, password));
  return session;
}

// Takes the session by value, so it ends with this call. The result is discarded because the
// caller is done with it either way.
void close_imap_session(ImapSession session) { (void)ImapStep(session, session.limits().logout).run("LOGOUT"); }

Result<> test_imap_login(const ImapSettings& settings, std::string_view password, const ImapContext& context) {
  VELMOR_TRY(auto session, connect_imap(settings, password, context));
  close_imap_session(std::move(session));
  return {};
}

}  // namespace velmor
