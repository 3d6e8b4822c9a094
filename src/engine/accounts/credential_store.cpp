#include "engine/accounts/credential_store.hpp"

#include <fmt/core.h>

#include "base/text.hpp"

namespace velmor {
namespace {

using platform::SecretError;

// What the Windows Credential Manager holds. It applies everywhere, so that an account can move between desktops.
constexpr std::size_t kMaxPasswordUnits = 1280;

EngineError keychain_error() {
  return {"keychain", "Le Gestionnaire d’identification n’a pas pu enregistrer ou lire le mot de passe."};
}

EngineError load_error(SecretError error) {
  if (error != SecretError::Missing) return keychain_error();
  return {
      "credential_missing",
      "Mot de passe introuvable dans le Gestionnaire d’identification : supprimez puis ajoutez de nouveau ce compte."};
}

}  // namespace

std::string smtp_credential_name(std::string_view account_id) { return fmt::format("{}:smtp", account_id); }

Result<> CredentialStore::store_password(std::string_view name, std::string_view password) {
  if (to_utf16(password).size() > kMaxPasswordUnits || !secrets_.store(name, password, stop_)) {
    return fail(keychain_error());
  }
  return {};
}

Result<std::string> CredentialStore::load_password(std::string_view name) {
  return map_error(secrets_.load(name, stop_), load_error);
}

Result<> CredentialStore::delete_password(std::string_view name) {
  const auto removed = secrets_.remove(name, stop_);
  if (!removed && removed.error() != SecretError::Missing) return fail(keychain_error());
  return {};
}

Result<std::string> CredentialStore::cached_password(std::string_view account_id) {
  // Held across the read, so that two first uses ask the store, and perhaps the user, only once.
  const std::scoped_lock guard(passwords_lock_);
  if (const auto cached = passwords_.find(account_id); cached != passwords_.end()) return cached->second;
  VELMOR_TRY(auto password, load_password(account_id));
  passwords_.emplace(account_id, password);
  return password;
}

void CredentialStore::remember_password(std::string_view account_id, std::string password) {
  const std::scoped_lock guard(passwords_lock_);
  passwords_.insert_or_assign(std::string(account_id), std::move(password));
}

void CredentialStore::forget_password(std::string_view account_id) {
  const std::scoped_lock guard(passwords_lock_);
  passwords_.erase(std::string(account_id));
}

}  // namespace velmor
