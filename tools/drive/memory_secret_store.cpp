/*
 * Each operation holds the one mutex for its whole use of the map, so concurrent calls take turns,
 * and the stop tokens go unread.
 */
#include "drive/memory_secret_store.hpp"

namespace velmor {

using platform::SecretError;

Result<void, SecretError> MemorySecretStore::store(std::string_view name, std::string_view secret, std::stop_token) {
  const std::scoped_lock guard(lock_);
  // A second store under the same name replaces the first.
  secrets_[std::string(name)] = secret;
  return {};
}

Result<std::string, SecretError> MemorySecretStore::load(std::string_view name, std::stop_token) {
  const std::scoped_lock guard(lock_);
  const auto found = secrets_.find(std::string(name));
  if (found == secrets_.end()) return fail(SecretError::Missing);
  // The result is copied out before the guard lets go.
  return found->second;
}

Result<void, SecretError> MemorySecretStore::remove(std::string_view name, std::stop_token) {
  const std::scoped_lock guard(lock_);
  if (secrets_.erase(std::string(name)) == 0) return fail(SecretError::Missing);
  return {};
}

}  // namespace velmor
