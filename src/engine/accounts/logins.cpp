#include "engine/accounts/logins.hpp"

#include <utility>

namespace velmor {

Result<Login> Logins::current_login(std::string_view account_id) {
  const auto lock = locks_.acquire(account_id);
  VELMOR_TRY(auto account, accounts_.find_account(account_id));
  VELMOR_TRY(auto password, credentials_.cached_password(account_id));
  return Login{std::move(account), std::move(password)};
}

}  // namespace velmor
