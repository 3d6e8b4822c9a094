#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "base/time.hpp"
#include "engine/accounts/account_store.hpp"
#include "engine/accounts/credential_store.hpp"
#include "engine/accounts/logins.hpp"
#include "engine/imap/session_pool.hpp"
#include "engine/send/outgoing_files.hpp"
#include "engine/send/outgoing_message.hpp"
#include "engine/send/send_outcome.hpp"
#include "engine/send/send_registry.hpp"
#include "engine/smtp/connect_params.hpp"
#include "engine/smtp/connection.hpp"

namespace velmor {

/// Takes a message from the interface to the submission server, then to the Sent folder. Any number of sends may run
/// at once, each on its own connection, which is opened only when every check has passed.
class MailSender {
 public:
  MailSender(const AccountStore& accounts, CredentialStore& credentials, Logins& logins, SessionPool& pool,
             SmtpTransport transport, const Clocks& clocks)
      : accounts_(accounts),
        credentials_(credentials),
        logins_(logins),
        pool_(pool),
        transport_(std::move(transport)),
        clocks_(clocks) {}

  /// A `send_id` that has succeeded gets its outcome again and sends nothing; after any failure, `send_uncertain`
  /// included, it sends anew. A copy that could not be filed is part of the outcome, not a failure.
  Result<SendOutcome> send_message(std::string_view account_id, const OutgoingMessage& message);

  [[nodiscard]] const SmtpTransport& transport() const { return transport_; }

 private:
  struct Route {
    AccountConfig account;
    SmtpConnectParams server;
  };

  struct Submitted {
    AccountConfig account;
    std::string message_id;
    /// The message as the sender keeps it.
    std::string copy;
  };

  [[nodiscard]] Result<AccountConfig> sending_account(std::string_view account_id) const;
  Result<Route> route_of(std::string_view account_id);
  Result<std::vector<PreparedAttachment>> fetch_forwarded(const OutgoingMessage& message, std::string_view account_id);
  Result<Submitted> submit(std::string_view account_id, const OutgoingMessage& message);

  const AccountStore& accounts_;
  CredentialStore& credentials_;
  Logins& logins_;
  SessionPool& pool_;
  const SmtpTransport transport_;
  const Clocks& clocks_;
  SendRegistry registry_;
};

}  // namespace velmor
