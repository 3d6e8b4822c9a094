/*
 * Builds the preview of one account: it picks the rules, claims the account, gathers the facts the
 * planner needs, then walks the inbox and notes what the rules would do to each message. The
 * helpers fill one `RulePlan` by reference, and a failure on the way drops it whole, cancellation
 * included. A connection lost while a rule is evaluated is milder: the walk ends, the plan lists
 * the error and keeps what was found before.
 */
#include "engine/rule_jobs/scan.hpp"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "base/uuid.hpp"
#include "engine/folders/folder_access.hpp"
#include "engine/folders/folder_list.hpp"
#include "engine/rule_jobs/message_planner.hpp"
#include "engine/rules/rule_inbox.hpp"

namespace velmor {
namespace {

// At 200 a batch, the limit is reached in 25 full batches.
constexpr std::uint64_t kMaxMessages = 5000;
constexpr std::uint64_t kBatchSize = 200;
constexpr std::uint64_t kProgressStep = 25;

Result<RuleList> select_rules(RuleList stored, std::string_view account_id, const std::optional<std::string>& rule_id) {
  if (!rule_id) {
    RuleList active = active_rules(std::move(stored), account_id);
    if (active.empty()) return fail("rules_none", "Aucune règle active pour ce compte.");
    return active;
  }
  VELMOR_TRY(const auto rule, find_rule(stored, *rule_id));
  // Asked again although the job's start has filtered the accounts: the rules are read afresh for
  // each one and may have changed since.
  if (!rule_applies_to_account(rule, account_id)) {
    return fail("rules_not_applicable", "Cette règle ne concerne pas ce compte.");
  }
  return RuleList{rule};
}

Result<PlanningFacts> gather_facts(const RuleServices& services, RulePlan& plan) {
  VELMOR_TRY(auto folders, list_folders(services.pool, plan.account_id));
  VELMOR_TRY(const auto access, folder_access(services.accounts, services.pool, plan.account_id, plan.folder));
  if (access.read_only) {
    return fail("folder_read_only",
                "La Réception est en lecture seule sur le serveur : les règles ne peuvent rien y modifier.");
  }
  if (!access.supports_move) {
    plan.notes.emplace_back(
        "Ce serveur ne propose pas MOVE : les déplacements se feront par copie vérifiée, puis retrait du dossier "
        "d’origine.");
  }
  VELMOR_TRY(auto mark, services.store.load_inbox_mark(plan.account_id));
  // An account without a stored mark gets a default one instead of failing.
  return PlanningFacts{std::move(folders), access.keywords, std::move(mark).value_or(InboxMark{})};
}

/// Goes down the inbox in batches, newest first, and fills the plan.
class InboxScan {
 public:
  // Keeps references and a span, so the arguments must live until `run` returns.
  InboxScan(const ManualRun& run, std::span<const PreparedRule> rules, const PlanningFacts& facts, RulePlan& plan)
      : run_(run), rules_(rules), facts_(facts), plan_(plan), inbox_(run.services, plan.account_id) {}

  Result<> run() {
    std::optional<std::uint32_t> end;
    while (plan_.scanned < kMaxMessages && !interrupted_) {
      // The last batch shrinks to fit the limit: with 4,950 messages scanned, it asks for 50.
      const auto count = static_cast<std::uint32_t>(std::min(kBatchSize, kMaxMessages - plan_.scanned));
      VELMOR_TRY(auto batch, inbox_.fetch_header_range(end, count));
      // The first batch's: should the server renumber meanwhile, the apply must see a difference and refuse.
      if (!plan_.uid_validity) plan_.uid_validity = batch.uid_validity;
      plan_.total = batch.exists;
      VELMOR_CHECK(examine_batch(std::move(batch.summaries)));
      // The scan changes nothing, but the user may have meanwhile.
      inbox_.checkpoint();
      // Sequence numbers start at 1, the oldest message. A batch that starts at 251 makes the next
      // one end at 250; one that starts at 1 ends the walk, before the subtraction could give 0.
      if (batch.start <= 1) break;
      end = batch.start - 1;
    }
    return {};
  }

 private:
  Result<> examine_batch(SummaryList summaries) {
    // UIDs grow with arrival, so descending order puts the newest first within the batch.
    std::ranges::sort(summaries, std::greater{}, &MessageSummary::uid);
    for (const MessageSummary& summary : summaries) {
      // A message removed meanwhile shifts the sequence numbers, and one at the edge then comes in two batches.
      if (interrupted_ || !examined_.insert(summary.uid).second) continue;
      // Fails rather than stops, so a cancelled scan leaves no partial plan.
      if (run_.cancel.stop_requested()) return fail("cancelled", "Analyse annulée : aucun message n’a été modifié.");
      if (++plan_.scanned % kProgressStep == 0) {
        // Capped like the walk: for an inbox of 12,000 messages the progress runs to 5,000.
        const std::uint64_t total = std::min<std::uint64_t>(plan_.total, kMaxMessages);
        run_.report_progress({plan_.account_id, ManualPhase::Scan, plan_.scanned, total});
      }
      examine(summary);
    }
    return {};
  }

  void examine(const MessageSummary& summary) {
    MatchContext message(summary);
    // One planner serves all the rules for this message, since each must see the flags left by
    // those before it.
    MessagePlanner planner(facts_, summary);
    for (const PreparedRule& rule : rules_) {
      const auto matches = inbox_.evaluate_rule_with_body(rule.matcher, message);
      if (matches) {
        // A failed evaluation is not a mismatch. On success, the rules stop here when `add_match`
        // says that no later one would be tried.
        if (*matches && !planner.add_match(rule)) break;
      } else if (matches.error().code == "not_found") {
        // No error is listed, and what earlier rules planned still goes into the plan.
        break;
      } else if (is_connection_error(matches.error().code)) {
        add_error(fmt::format("Analyse interrompue : {}", matches.error().message));
        // Returning here skips `add_to`, so a half-evaluated message is not listed, though it
        // already counts as scanned. The flag ends both loops.
        interrupted_ = true;
        return;
      } else {
        // Costs this rule alone; the next ones are still tried on the message.
        add_error(fmt::format("{} : {}", rule.rule.name, matches.error().message));
      }
    }
    std::move(planner).add_to(plan_);
  }

  void add_error(std::string text) {
    // Compares with the last text only: A, A, B, A is listed as A, B, A.
    const bool repeated = !plan_.errors.empty() && plan_.errors.back() == text;
    if (!repeated && plan_.errors.size() < kMaxListedErrors) plan_.errors.push_back(std::move(text));
  }

  const ManualRun& run_;
  const std::span<const PreparedRule> rules_;
  const PlanningFacts& facts_;
  RulePlan& plan_;
  RuleInbox inbox_;
  std::unordered_set<Uid> examined_;
  bool interrupted_ = false;
};

}  // namespace

Result<RulePlan> scan_account(const ManualRun& run, ManualProgressMap& claims, const std::string& account_id,
                              const std::optional<std::string>& rule_id) {
  VELMOR_TRY(const auto account, run.services.accounts.find_account(account_id));
  VELMOR_CHECK(run.services.accounts.ensure_writable_account(account_id));
  VELMOR_TRY(auto stored, run.services.store.load_rules());
  VELMOR_TRY(const auto rules, select_rules(std::move(stored), account_id, rule_id));
  // Held in a local until the function returns, whichever way it does.
  VELMOR_TRY(const auto claim, claims.claim_manual_progress(account_id, ManualPhase::Scan));

  RulePlan plan;
  plan.plan_id = random_uuid();
  plan.account_id = account_id;
  plan.folder = kInbox;
  plan.rule_id = rule_id;
  // With a rule id the selection holds exactly that rule.
  if (rule_id) plan.rule_name = rules.front().name;
  VELMOR_TRY(const auto facts, gather_facts(run.services, plan));
  // The prepared rules are a temporary that lives to the end of this statement, which is long
  // enough for the span as `run` is called within it.
  VELMOR_CHECK(InboxScan(run, prepare_rules(rules, account), facts, plan).run());
  // True when the limit was reached, as with 5,000 of 12,000, and also when a lost connection
  // ended the walk early.
  if (plan.scanned < plan.total) {
    plan.notes.push_back(
        fmt::format("{} messages examinés sur {} : les plus anciens ne sont pas concernés par ce passage.",
                    plan.scanned, plan.total));
  }
  return plan;
}

}  // namespace velmor
