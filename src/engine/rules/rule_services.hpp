/*
 * Bundles references to the services that rule code shares, with shortcuts for an RFC 3339
 * timestamp of the wall clock and for a journal warning under the rules scope. It owns nothing, so
 * each service must outlive it.
 */
#pragma once

#include <string>
#include <string_view>

#include "base/time.hpp"
#include "engine/accounts/account_store.hpp"
#include "engine/imap/session_pool.hpp"
#include "engine/journal.hpp"
#include "engine/mail_actions/mail_actions.hpp"
#include "engine/rules/rules_store.hpp"

namespace velmor {

/// What running, exporting and importing rules use of the engine.
struct RuleServices {
  const AccountStore& accounts;
  SessionPool& pool;
  MailActions& actions;
  RulesStore& store;
  Journal& journal;
  const Clocks& clocks;

  [[nodiscard]] std::string now() const { return now_rfc3339(clocks.wall()); }
  void warn(std::string_view message) const { journal.write_journal_line(Level::Warn, kRulesScope, message); }
};

}  // namespace velmor
