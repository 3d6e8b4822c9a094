#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "base/fifo_lock.hpp"
#include "base/result.hpp"
#include "engine/accounts/account.hpp"
#include "engine/accounts/account_store.hpp"
#include "engine/accounts/credential_store.hpp"

namespace velmor {

/// An account and the main password that goes with these very settings.
struct Login {
  AccountConfig account;
  std::string password;
};

/// Settings and passwords are stored apart, and change one after the other. Read apart during a change, they would
/// send one server's password to another: here they are read and changed under one lock for each account.
class Logins {
 public:
  Logins(const AccountStore& accounts, CredentialStore& credentials) : accounts_(accounts), credentials_(credentials) {}

  Result<Login> current_login(std::string_view account_id);

  /// To be held while an account's settings and passwords are replaced, and never across a network wait.
  [[nodiscard]] std::unique_lock<FifoLock> begin_change(std::string_view account_id) {
    return locks_.acquire(account_id);
  }

 private:
  const AccountStore& accounts_;
  CredentialStore& credentials_;
  KeyedLocks locks_;
};

}  // namespace velmor
