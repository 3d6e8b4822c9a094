#include "engine/account_changes.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include <fmt/core.h>

#include "base/text.hpp"
#include "engine/accounts/validation.hpp"
#include "engine/engine.hpp"
#include "engine/errors.hpp"
#include "engine/imap/connect.hpp"

namespace velmor {
namespace {

EngineError smtp_password_missing() { return invalid_configuration("Mot de passe SMTP manquant."); }

std::string new_account_id(Instant now) {
  const auto nanoseconds = std::chrono::nanoseconds(now.time_since_epoch()).count();
  return fmt::format("acc-{}", std::max<std::int64_t>(nanoseconds, 0));
}

/// The account as it is stored.
NewAccount normalized(NewAccount account) {
  for (std::string* text : {&account.display_name, &account.email, &account.imap.host, &account.imap.username}) {
    *text = std::string(trim(*text));
  }
  if (account.display_name.empty()) account.display_name = account.email;
  if (account.smtp) account.smtp = normalize_smtp_settings(*account.smtp);
  return account;
}

bool needs_smtp_password(const NewAccount& account) { return account.smtp && account.smtp->has_own_credentials(); }

Result<AccountList::iterator> locate(AccountList& accounts, const std::string& account_id) {
  const auto account = std::ranges::find(accounts, account_id, &AccountConfig::id);
  if (account == accounts.end()) return fail(not_found("Compte"));
  return account;
}

/// False when either is still there.
bool delete_passwords(CredentialStore& credentials, const std::string& account_id) {
  const bool main_deleted = credentials.delete_password(account_id).has_value();
  const bool smtp_deleted = credentials.delete_password(smtp_credential_name(account_id)).has_value();
  return main_deleted && smtp_deleted;
}

void restart_watch_after_account_change(Engine& engine) { (void)engine.mail_watch.restart_watch(); }

Result<> store_new_account(Engine& engine, const AccountList& starting, const AccountConfig& account,
                           const Passwords& passwords) {
  VELMOR_CHECK(engine.credentials.store_password(account.id, passwords.main));
  if (needs_smtp_password(account)) {
    VELMOR_CHECK(engine.credentials.store_password(smtp_credential_name(account.id), passwords.smtp));
  }
  AccountList changed = starting;
  changed.push_back(account);
  return engine.accounts.commit_accounts(starting, std::move(changed));
}

/// Gives the settings that the stored password goes with.
Result<ImapSettings> check_update(Engine& engine, const AccountConfig& account, const Passwords& passwords) {
  VELMOR_TRY(const auto current, engine.accounts.find_account(account.id));
  if (!passwords.main.empty()) {
    VELMOR_CHECK(test_imap_login(account.imap, passwords.main, engine.imap_pool.context()));
  } else if (account.imap != current.imap) {
    VELMOR_TRY(const auto stored, engine.credentials.cached_password(account.id));
    VELMOR_CHECK(test_imap_login(account.imap, stored, engine.imap_pool.context()));
  }
  if (needs_smtp_password(account) && passwords.smtp.empty() &&
      !engine.credentials.load_password(smtp_credential_name(account.id))) {
    return fail(smtp_password_missing());
  }
  return current.imap;
}

/// The rules must spare the mail that arrived while the account was in consultation mode. To be called before the
/// commit: after it, a run or a crash could come first. Should the commit fail, the mode stays on and no rule runs.
void reset_rules_if_unlocked(Engine& engine, const AccountList& starting, const AccountConfig& account) {
  const auto before = std::ranges::find(starting, account.id, &AccountConfig::id);
  if (before->read_only && !account.read_only) engine.rules.reset_rules_threshold(account.id);
}

Result<> commit_update(Engine& engine, const AccountConfig& account, const Passwords& passwords,
                       const ImapSettings& checked_against) {
  VELMOR_TRY(const auto starting, engine.accounts.accounts_snapshot());
  AccountList changed = starting;
  VELMOR_TRY(const auto current, locate(changed, account.id));
  // Another update has moved the account since the check: the stored password is now that of another server.
  if (passwords.main.empty() && current->imap != checked_against) return fail(accounts_changed());
  std::ranges::replace_if(changed, [&](const AccountConfig& other) { return other.id == account.id; }, account);
  reset_rules_if_unlocked(engine, starting, account);
  return engine.accounts.commit_accounts(starting, std::move(changed));
}

Result<> store_changed_passwords(CredentialStore& credentials, const AccountConfig& account,
                                 const Passwords& passwords) {
  if (!passwords.main.empty()) {
    // Remembered even if the store fails: the new settings are saved, and must not meet the old password.
    credentials.remember_password(account.id, passwords.main);
    VELMOR_CHECK(credentials.store_password(account.id, passwords.main));
  }
  const auto smtp_name = smtp_credential_name(account.id);
  if (!needs_smtp_password(account)) {
    (void)credentials.delete_password(smtp_name);
  } else if (!passwords.smtp.empty()) {
    VELMOR_CHECK(credentials.store_password(smtp_name, passwords.smtp));
  }
  return {};
}

}  // namespace

Result<AccountConfig> add_account(Engine& engine, NewAccount entered, const Passwords& passwords) {
  VELMOR_TRY(const auto starting, engine.accounts.accounts_snapshot());
  VELMOR_CHECK(validate_account(entered));
  if (passwords.main.empty()) return fail(invalid_configuration("Mot de passe manquant."));
  VELMOR_CHECK(test_imap_login(entered.imap, passwords.main, engine.imap_pool.context()));
  if (needs_smtp_password(entered) && passwords.smtp.empty()) return fail(smtp_password_missing());

  AccountConfig account{normalized(std::move(entered)), new_account_id(engine.clocks.wall())};
  if (const auto stored = store_new_account(engine, starting, account, passwords); !stored) {
    delete_passwords(engine.credentials, account.id);
    return fail(stored.error());
  }
  engine.credentials.remember_password(account.id, passwords.main);
  restart_watch_after_account_change(engine);
  return account;
}

Result<AccountConfig> update_account(Engine& engine, const std::string& account_id, NewAccount entered,
                                     const Passwords& passwords) {
  VELMOR_CHECK(validate_account(entered));
  AccountConfig account{normalized(std::move(entered)), account_id};
  VELMOR_TRY(const auto checked_against, check_update(engine, account, passwords));

  auto change = engine.logins.begin_change(account_id);
  VELMOR_CHECK(commit_update(engine, account, passwords, checked_against));
  const auto stored = store_changed_passwords(engine.credentials, account, passwords);
  change.unlock();

  // The list is saved: whatever became of the passwords, nothing may stay on the old server.
  engine.imap_pool.retire_session(account_id);
  restart_watch_after_account_change(engine);
  VELMOR_CHECK(stored);
  return account;
}

Result<bool> remove_account(Engine& engine, const std::string& account_id) {
  auto change = engine.logins.begin_change(account_id);
  VELMOR_TRY(const auto starting, engine.accounts.accounts_snapshot());
  AccountList changed = starting;
  if (std::erase_if(changed, [&](const AccountConfig& account) { return account.id == account_id; }) == 0) {
    return fail(not_found("Compte"));
  }
  VELMOR_CHECK(engine.accounts.commit_accounts(starting, std::move(changed)));
  const bool passwords_deleted = delete_passwords(engine.credentials, account_id);
  engine.credentials.forget_password(account_id);
  change.unlock();

  engine.mail_cache.forget_account(account_id);
  // After the commit, so that no later operation can open another session.
  engine.imap_pool.retire_session(account_id);
  restart_watch_after_account_change(engine);
  return passwords_deleted;
}

Result<AccountConfig> set_account_read_only(Engine& engine, const std::string& account_id, bool read_only) {
  VELMOR_TRY(const auto starting, engine.accounts.accounts_snapshot());
  AccountList changed = starting;
  VELMOR_TRY(const auto account, locate(changed, account_id));
  account->read_only = read_only;
  reset_rules_if_unlocked(engine, starting, *account);
  VELMOR_CHECK(engine.accounts.commit_accounts(starting, changed));
  return *account;
}

}  // namespace velmor
