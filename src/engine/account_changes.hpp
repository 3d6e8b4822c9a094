#pragma once

#include <string>

#include "base/result.hpp"
#include "engine/accounts/account.hpp"

/// Changes to the account list, with all that hangs on it: passwords, sessions, caches and watchers. Of two changes
/// made from the same list, the second fails with `accounts_changed`.
namespace velmor {

struct Engine;

/// An empty password is one that the user did not give.
struct Passwords {
  std::string main;
  std::string smtp;
};

/// Nothing is kept unless the server accepts the login.
Result<AccountConfig> add_account(Engine& engine, NewAccount entered, const Passwords& passwords);

/// Passwords that are not given stay as they are. The login is tested when its settings or its password change.
Result<AccountConfig> update_account(Engine& engine, const std::string& account_id, NewAccount entered,
                                     const Passwords& passwords);

/// False when the account is gone but a password could not be deleted.
Result<bool> remove_account(Engine& engine, const std::string& account_id);

Result<AccountConfig> set_account_read_only(Engine& engine, const std::string& account_id, bool read_only);

}  // namespace velmor
