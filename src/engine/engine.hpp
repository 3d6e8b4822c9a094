#pragma once

#include <atomic>
#include <filesystem>

#include "base/task_pool.hpp"
#include "base/time.hpp"
#include "engine/accounts/account_store.hpp"
#include "engine/accounts/credential_store.hpp"
#include "engine/accounts/logins.hpp"
#include "engine/dav/dav_store.hpp"
#include "engine/drafts/draft_store.hpp"
#include "engine/events.hpp"
#include "engine/folders/folder_listings.hpp"
#include "engine/imap/session_pool.hpp"
#include "engine/journal.hpp"
#include "engine/mail_actions/mail_actions.hpp"
#include "engine/mail_cache/folder_sync.hpp"
#include "engine/mail_cache/mail_cache.hpp"
#include "engine/rule_jobs/rule_jobs.hpp"
#include "engine/rules/automatic_run.hpp"
#include "engine/rules/rule_services.hpp"
#include "engine/rules/rules_store.hpp"
#include "engine/send/mail_sender.hpp"
#include "engine/watch/mail_watch.hpp"
#include "net/tls_config.hpp"
#include "platform/desktop.hpp"
#include "platform/secret_store.hpp"

namespace velmor {

/// Everything that the engine takes from outside. What it refers to outlives the engine.
struct EngineSetup {
  std::filesystem::path data_root;
  Journal& journal;
  platform::Desktop& desktop;
  platform::SecretStore& secrets;
  net::TlsConfig tls_config;
  Clocks clocks{};
};

/// The core's one state object: it puts the areas together. Each area owns its state and its lock, and is handed the
/// few things it uses, never the engine itself; a member may use only those declared above it.
/// Construction reads accounts.json and touches no other file.
struct Engine {
  explicit Engine(EngineSetup setup);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  /// Stops every task and waits for it, before any area goes.
  ~Engine();

  const std::filesystem::path data_root;
  Journal& journal;
  platform::Desktop& desktop;
  const net::TlsConfig tls_config;
  const Clocks clocks;
  const Events events;
  TaskPool tasks;
  /// A quit is waiting for the compose windows to close.
  std::atomic<bool> quit_state = false;

  AccountStore accounts;
  CredentialStore credentials;
  Logins logins;
  dav::DavStore dav_store;
  SessionPool imap_pool;
  FolderListings folder_listings;
  MailCache mail_cache;
  FolderSync folder_sync;
  MailActions mail_actions;
  DraftStore drafts;
  MailSender mail_sender;
  RulesStore rules;
  const RuleServices rule_services;
  AutomaticRules automatic_rules;
  RuleJobs rule_jobs;
  MailWatch mail_watch;
};

}  // namespace velmor
