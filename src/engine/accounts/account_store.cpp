#include "engine/accounts/account_store.hpp"

#include <algorithm>
#include <mutex>
#include <utility>

#include "engine/accounts/validation.hpp"
#include "engine/errors.hpp"
#include "engine/files.hpp"

namespace velmor {
namespace {

Result<AccountList> load_accounts(const std::filesystem::path& file) {
  const auto content = read_optional_file(file);
  if (!content) {
    return fail("accounts_unavailable",
                "Impossible de lire les réglages des comptes. Aucune modification n’a été effectuée.");
  }
  auto accounts = json::parse<AccountList>(content->value_or("[]"));
  if (!accounts) {
    return fail("accounts_corrupt",
                "Les réglages des comptes sont illisibles ou endommagés. Le fichier a été préservé; aucune "
                "modification n’a été effectuée.");
  }
  if (!std::ranges::all_of(*accounts, [](const auto& account) { return check_dav_urls(account).has_value(); })) {
    return fail("accounts_corrupt",
                "Les réglages DAV des comptes sont invalides. Le fichier a été préservé; aucune modification n’a été "
                "effectuée.");
  }
  return *std::move(accounts);
}

Result<> ensure_unchanged(const Result<AccountList>& current, const AccountList& starting) {
  if (!current) return fail(current.error());
  if (*current == starting) return {};
  return fail(accounts_changed());
}

}  // namespace

EngineError accounts_changed() {
  return {"accounts_changed",
          "Les réglages des comptes ont changé depuis leur chargement. Rechargez-les avant toute modification."};
}

AccountStore::AccountStore(const std::filesystem::path& data_root)
    : accounts_path_(data_root / "accounts.json"), account_state_(load_accounts(accounts_path_)) {}

Result<AccountList> AccountStore::accounts_snapshot() const {
  const std::shared_lock guard(lock_);
  return account_state_;
}

Result<AccountConfig> AccountStore::find_account(std::string_view id) const {
  const std::shared_lock guard(lock_);
  if (!account_state_) return fail(account_state_.error());
  const auto found = std::ranges::find(*account_state_, id, &AccountConfig::id);
  if (found == account_state_->end()) return fail(not_found("Compte"));
  return *found;
}

Result<> AccountStore::ensure_writable_account(std::string_view id) const {
  VELMOR_TRY(const auto account, find_account(id));
  if (!account.read_only) return {};
  return fail("read_only",
              "Mode consultation activé sur ce compte : rien n’est modifié sur le serveur. Pour autoriser les "
              "modifications : Réglages › Comptes › Général.");
}

Result<> AccountStore::commit_accounts(const AccountList& starting, AccountList changed) {
  const std::scoped_lock guard(lock_);
  VELMOR_CHECK(ensure_unchanged(account_state_, starting));
  VELMOR_CHECK(ensure_unchanged(load_accounts(accounts_path_), starting));
  VELMOR_CHECK(write_json_atomically(accounts_path_, json::write(changed, json::Layout::Indented)));
  account_state_ = std::move(changed);
  return {};
}

}  // namespace velmor
