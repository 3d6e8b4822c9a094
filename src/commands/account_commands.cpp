/*
 * Turns the account calls of a page into calls on the engine. The table decodes the JSON
 * arguments, these thin bodies pass them on, and their `Result` goes back as JSON. Passwords that
 * may be left out arrive as optionals, and an absent one is treated as an empty string.
 */
#include <optional>
#include <string>
#include <utility>

#include "commands/areas.hpp"
#include "engine/account_changes.hpp"
#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/imap/connect.hpp"

namespace velmor {
namespace {

using OptionalText = std::optional<std::string>;

Result<AccountConfig> account_add(const Call& call, NewAccount account, const std::string& password,
                                  const OptionalText& smtp_password) {
  return add_account(call.engine, std::move(account), {password, smtp_password.value_or("")});
}

Result<AccountConfig> account_update(const Call& call, const std::string& account_id, NewAccount account,
                                     const OptionalText& password, const OptionalText& smtp_password) {
  return update_account(call.engine, account_id, std::move(account),
                        {password.value_or(""), smtp_password.value_or("")});
}

Result<bool> account_remove(const Call& call, const std::string& account_id) {
  return remove_account(call.engine, account_id);
}

Result<AccountConfig> account_set_read_only(const Call& call, const std::string& account_id, bool read_only) {
  return set_account_read_only(call.engine, account_id, read_only);
}

Result<> account_test_imap(const Call& call, const OptionalText& account_id, const ImapSettings& imap,
                           const OptionalText& given_password) {
  auto password = given_password.value_or("");
  // An absent and an empty password are treated alike: the cached one of the account is used,
  // which needs its id. The server settings still come from the call, so edited settings can be
  // tested with the password already held.
  if (password.empty()) {
    if (!account_id) return fail(invalid_configuration("Mot de passe IMAP manquant."));
    VELMOR_TRY(password, call.engine.credentials.cached_password(*account_id));
  }
  return test_imap_login(imap, password, call.engine.imap_pool.context());
}

}  // namespace

void add_account_commands(CommandTable& table) {
  // Keys pair with the parameters after `call` by position, so both orders must change together. A
  // wrong number of keys fails to compile, a wrong order does not.
  table.add("account_add", Mode::Async, account_add, "account", "password", "smtpPassword");
  table.add("account_update", Mode::Async, account_update, "accountId", "account", "password", "smtpPassword");
  table.add("account_remove", Mode::Async, account_remove, "accountId");
  table.add("account_set_read_only", Mode::Sync, account_set_read_only, "accountId", "readOnly");
  table.add("account_test_imap", Mode::Async, account_test_imap, "accountId", "imap", "password");
}

}  // namespace velmor
