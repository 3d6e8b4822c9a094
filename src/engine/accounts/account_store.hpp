#pragma once

#include <filesystem>
#include <shared_mutex>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "engine/accounts/account.hpp"

namespace velmor {

using AccountList = std::vector<AccountConfig>;

/// The failure of a change that another one has overtaken.
EngineError accounts_changed();

/// The accounts, in memory and in accounts.json. A file that could not be loaded at start-up is never written: its
/// error is then the answer to every call. Lookups give copies, under a read lock held only for the copy.
class AccountStore {
 public:
  explicit AccountStore(const std::filesystem::path& data_root);

  [[nodiscard]] Result<AccountList> accounts_snapshot() const;
  [[nodiscard]] Result<AccountConfig> find_account(std::string_view id) const;
  /// Fails with `read_only` for an account in consultation mode.
  [[nodiscard]] Result<> ensure_writable_account(std::string_view id) const;

  /// Saves `changed`, unless the list in memory or the file differs from the `starting` list that the change was made
  /// from: that is `accounts_changed`. Holds the write lock across the file's read and write.
  Result<> commit_accounts(const AccountList& starting, AccountList changed);

 private:
  const std::filesystem::path accounts_path_;
  mutable std::shared_mutex lock_;
  Result<AccountList> account_state_;
};

}  // namespace velmor
