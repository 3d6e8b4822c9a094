/*
 * Brings an SMTP connection to the point where a message can be submitted: encrypted, greeted and,
 * if credentials are given, logged in. Each step checks the reply code it needs and stops the
 * sequence at the first failure. The capabilities kept in the session come from the EHLO sent
 * after the handshake, and they decide the login mechanism. The connection test runs the same
 * sequence, then quits and reports what was found.
 */
#include "engine/smtp/session.hpp"

#include <string>
#include <tuple>
#include <utility>

#include "base/base64.hpp"
#include "engine/errors.hpp"

namespace velmor {
namespace {

// Expected twice: in the greeting and in the answer to STARTTLS.
constexpr int kReady = 220;
constexpr int kAuthenticated = 235;
constexpr int kChallenge = 334;

EngineError authentication_unsupported() {
  return {"authentication_unsupported", "Le serveur ne propose aucune méthode d’authentification compatible."};
}

Result<> expect_greeting(SmtpConnection& connection) {
  VELMOR_TRY(const auto reply, connection.read_greeting());
  if (reply.code != kReady) return fail(reply.explain(protocol_error()));
  return {};
}

// Runs once per connection with direct TLS and twice with STARTTLS, before and after the
// handshake.
Result<SmtpCapabilities> say_hello(SmtpConnection& connection) {
  // A fixed literal: the machine's name would end up in the Received header of every message.
  VELMOR_TRY(const auto reply, connection.smtp_command("EHLO [127.0.0.1]"));
  if (reply.code != SmtpReply::kOk) return fail(reply.explain(protocol_error()));
  return read_capabilities(reply);
}

Result<> request_starttls(SmtpConnection& connection) {
  // What is announced in the clear serves only to look for STARTTLS and is then dropped.
  VELMOR_TRY(const auto capabilities, say_hello(connection));
  if (!capabilities.keywords.contains("STARTTLS")) return fail(starttls_unavailable());
  VELMOR_TRY(const auto reply, connection.smtp_command("STARTTLS"));
  if (reply.code != kReady) return fail(reply.explain(starttls_unavailable()));
  return {};
}

Result<> greet_and_encrypt(SmtpConnection& connection, const SmtpConnectParams& params, const net::TlsConfig& tls) {
  // With direct TLS the server speaks only after the handshake, so waiting for its greeting first
  // would block. With STARTTLS the greeting comes in the clear and is not repeated after the
  // handshake.
  if (params.security == SecurityMode::Tls) {
    VELMOR_CHECK(connection.start_tls(tls, params.host));
    return expect_greeting(connection);
  }
  VELMOR_CHECK(expect_greeting(connection));
  VELMOR_CHECK(request_starttls(connection));
  return connection.start_tls(tls, params.host);
}

Result<SmtpMechanism> choose_mechanism(const SmtpCapabilities& capabilities) {
  // The order is the preference: a server that announces "AUTH LOGIN PLAIN" gets PLAIN, which
  // needs one exchange where LOGIN needs three.
  for (const SmtpMechanism mechanism : {SmtpMechanism::Plain, SmtpMechanism::Login}) {
    if (capabilities.auth_mechanisms.contains(json::name_of(mechanism))) return mechanism;
  }
  return fail(authentication_unsupported());
}

Result<SmtpReply> present_plain(SmtpConnection& connection, const SmtpCredentials& credentials) {
  // The leading zero byte leaves the authorization identity empty. User "ab" with password "cd"
  // makes six bytes, sent as "AGFiAGNk".
  return connection.smtp_command("AUTH PLAIN " + encode_base64('\0' + credentials.user + '\0' + credentials.password));
}

/// A 4xx reply is the server's own trouble, such as a back end that is down (RFC 4954, 454): not a wrong password.
bool is_temporary(const SmtpReply& reply) { return reply.code >= 400 && reply.code < 500; }

Result<SmtpReply> present_login(SmtpConnection& connection, const SmtpCredentials& credentials) {
  VELMOR_TRY(const auto asks_user, connection.smtp_command("AUTH LOGIN"));
  if (is_temporary(asks_user)) return fail(server_busy());
  // A refusal at this point concerns the mechanism, since no credential has been sent yet. After
  // the user name, a refusal counts as a failed login. The reply to the password is left for
  // authenticate to judge, as with PLAIN.
  if (asks_user.code != kChallenge) return fail(authentication_unsupported());
  VELMOR_TRY(const auto asks_password, connection.smtp_command(encode_base64(credentials.user)));
  if (is_temporary(asks_password)) return fail(server_busy());
  if (asks_password.code != kChallenge) return fail(auth_failed());
  return connection.smtp_command(encode_base64(credentials.password));
}

/// The server's words are not passed on here: they may echo the credentials.
Result<SmtpMechanism> authenticate(SmtpConnection& connection, const SmtpCapabilities& capabilities,
                                   const SmtpCredentials& credentials) {
  VELMOR_TRY(const auto mechanism, choose_mechanism(capabilities));
  const auto present = mechanism == SmtpMechanism::Plain ? present_plain : present_login;
  VELMOR_TRY(const auto reply, present(connection, credentials));
  if (reply.code == kAuthenticated) return mechanism;
  if (is_temporary(reply)) return fail(server_busy());
  // The server is still waiting for input, and "*" cancels the exchange. Its answer changes
  // nothing, as the login has failed either way.
  if (reply.code == kChallenge) std::ignore = connection.smtp_command("*");
  return fail(auth_failed());
}

}  // namespace

Result<SmtpSession> open_smtp_session(const SmtpConnectParams& params, const SmtpTransport& transport) {
  // Checked before any connection is opened.
  if (!net::is_valid_server_name(params.host)) return fail(invalid_configuration("Adresse du serveur SMTP invalide."));
  VELMOR_TRY(auto connection, SmtpConnection::connect(params.host, params.port, transport));
  VELMOR_CHECK(greet_and_encrypt(connection, params, transport.tls));
  VELMOR_TRY(auto capabilities, say_hello(connection));

  // Stays empty when no login is wanted, which the test report passes on as no authentication.
  std::optional<SmtpMechanism> mechanism;
  if (params.credentials) {
    VELMOR_TRY(mechanism, authenticate(connection, capabilities, *params.credentials));
  }
  return SmtpSession{std::move(connection), std::move(capabilities), mechanism};
}

Result<SmtpTestReport> test_smtp_server(const SmtpConnectParams& params, const SmtpTransport& transport) {
  VELMOR_TRY(auto session, open_smtp_session(params, transport));
  session.connection.smtp_quit();
  return SmtpTestReport{.authentication = session.authenticated_with,
                        .maximum_size = session.capabilities.size_limit,
                        .starttls = params.security == SecurityMode::Starttls};
}

}  // namespace velmor
