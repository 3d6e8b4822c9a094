/*
 * Loads, saves and runs the rules, and reports on what they did. The rules and their history live
 * in the engine's rule store; the automatic runs and the rule job are asked for their own state.
 * Saving is the one step with a check of its own, made against the folder lists that the folder
 * commands have remembered.
 */
#include <string>
#include <utility>
#include <vector>

#include "commands/areas.hpp"
#include "engine/engine.hpp"
#include "engine/rules/rule_destinations.hpp"

namespace velmor {
namespace {

// One row of `rules_status`: what the rules are doing for one account.
struct AccountRulesStatus {
  std::string account_id;
  bool read_only = false;
  std::size_t active_rules = 0;
  AutoRunStatus automatic;
  // Empty when the rule job has no progress for the account.
  std::optional<ManualProgress> manual;

  // Pairs each JSON name with its member. As `self` is deduced, the one list fits a constant
  // object as well as one that can be changed.
  static void fields(auto& self, auto&& field) {
    field("accountId", self.account_id);
    field("readOnly", self.read_only);
    field("activeRules", self.active_rules);
    field("auto", self.automatic);
    field("manual", self.manual);
  }
};

Result<RuleList> rules_list(const Call& call) { return call.engine.rules.load_rules(); }

/// A rule is refused a folder that no mailbox stands behind, on the lists that the user was shown: the rule job and the
/// import refuse it too, and a run would file nothing there.
Result<RuleList> rules_save(const Call& call, RuleList rules) {
  std::vector<std::pair<std::string, FolderList>> known;
  // If the accounts can't be read, the loop runs over an empty list and the rules are checked with
  // no listings at all.
  for (const AccountConfig& account : call.engine.accounts.accounts_snapshot().value_or(AccountList{})) {
    // An account whose folders were never remembered is left out: with two accounts and a listing
    // for the first alone, `known` holds one entry.
    if (auto listing = call.engine.folder_listings.listing(account.id)) known.emplace_back(account.id, *listing);
  }
  // This second pass begins once `known` has stopped growing, so nothing in it moves while
  // `listings` is made from it and the check runs.
  std::vector<AccountFolders> listings;
  listings.reserve(known.size());
  for (const auto& [account_id, folders] : known) listings.push_back({account_id, folders});
  return call.engine.rules.save_rules(std::move(rules), [&](const RuleList& stored, const RuleList& saved) {
    // The order turns round here: the store passes the old rules first, the check takes the new
    // ones first. Both have the same type, so the compiler would not notice a swap.
    return check_rule_destinations(saved, stored, listings);
  });
}

Result<RuleRunOutcome> rules_run(const Call& call, const std::string& account_id) {
  return call.engine.automatic_rules.run_rules_for_account(account_id);
}

History rules_history(const Call& call) { return call.engine.rules.history(); }

Result<> rules_history_clear(const Call& call) { return call.engine.rules.clear_history(); }

std::vector<RuleManualReport> rules_runs(const Call& call) { return call.engine.rules.manual_reports(); }

// Rules and accounts are both needed, so an error in reading either is the answer, and no partial
// list is returned. An account with no active rule still gets its row, with a count of 0.
Result<std::vector<AccountRulesStatus>> rules_status(const Call& call) {
  VELMOR_TRY(const auto rules, call.engine.rules.load_rules());
  VELMOR_TRY(const auto accounts, call.engine.accounts.accounts_snapshot());
  std::vector<AccountRulesStatus> statuses;
  statuses.reserve(accounts.size());
  for (const AccountConfig& account : accounts) {
    statuses.push_back({.account_id = account.id,
                        .read_only = account.read_only,
                        .active_rules = active_rules(rules, account.id).size(),
                        .automatic = call.engine.automatic_rules.status(account.id),
                        .manual = call.engine.rule_jobs.progress_of(account.id)});
  }
  return statuses;
}

}  // namespace

void add_rules_commands(CommandTable& table) {
  table.add("rules_list", Mode::Sync, rules_list);
  table.add("rules_save", Mode::Sync, rules_save, "rules");
  // Runs as a task, while the rest answer at once.
  table.add("rules_run", Mode::Async, rules_run, "accountId");
  table.add("rules_history", Mode::Sync, rules_history);
  table.add("rules_history_clear", Mode::Sync, rules_history_clear);
  table.add("rules_runs", Mode::Sync, rules_runs);
  table.add("rules_status", Mode::Sync, rules_status);
}

}  // namespace velmor
