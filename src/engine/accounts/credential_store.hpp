#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>

#include "base/result.hpp"
#include "platform/secret_store.hpp"

namespace velmor {

/// An account's main password is stored under its id, and a separate SMTP password under this name.
std::string smtp_credential_name(std::string_view account_id);

/// The passwords, in the desktop's secret store, with the main ones cached in memory. Any call may wait on the user:
/// never make one from the windows' thread. Failures are `credential_missing` and `keychain`.
class CredentialStore {
 public:
  CredentialStore(platform::SecretStore& secrets, std::stop_token stop) : secrets_(secrets), stop_(std::move(stop)) {}

  // These three leave the cache alone.
  Result<> store_password(std::string_view name, std::string_view password);
  Result<std::string> load_password(std::string_view name);
  /// A password that does not exist counts as deleted.
  Result<> delete_password(std::string_view name);

  /// The main password, read from the store once. A failure is not cached.
  Result<std::string> cached_password(std::string_view account_id);
  void remember_password(std::string_view account_id, std::string password);
  void forget_password(std::string_view account_id);

 private:
  platform::SecretStore& secrets_;
  const std::stop_token stop_;
  std::mutex passwords_lock_;
  std::map<std::string, std::string, std::less<>> passwords_;
};

}  // namespace velmor
