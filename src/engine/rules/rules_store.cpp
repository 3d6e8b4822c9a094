/*
 * Reads and writes the rules, the inbox marks, the history and the manual reports as JSON files,
 * under one lock that the public methods take and the helpers rely on. A save of rules reads the
 * stored list, validates the new one and ends in `replace_rules`, which stamps it, writes it and
 * purges the state of removed rules. The other files go through a shared read, edit and write
 * helper. Failures on rules and marks are mostly returned, while those on history and reports do
 * not reach the run.
 */
#include "engine/rules/rules_store.hpp"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>

#include "engine/files.hpp"
#include "engine/rules/validation.hpp"

namespace velmor {
namespace {

constexpr std::size_t kMaxReports = 100;

using ReportList = std::vector<RuleManualReport>;

Result<std::optional<std::string>> read_text(const std::filesystem::path& file) {
  auto text = read_optional_file(file);
  // A missing file is not an error: it gives an empty optional, which callers turn into an empty
  // list or record.
  if (!text) return fail("rules_storage", "Le fichier des règles n’a pas pu être lu.");
  return text;
}

Result<RuleList> read_rules_file(const std::filesystem::path& file) {
  VELMOR_TRY(const auto text, read_text(file));
  if (!text) return RuleList{};
  auto rules = json::parse<RuleList>(*text);
  if (!rules) {
    // Kept apart from `rules_storage`: the file was read but does not parse. As every save reads
    // the stored list first, this failure also keeps the save from overwriting it.
    return fail("rules_corrupt",
                "Le fichier des règles est illisible. Il a été préservé ; aucune règle ne sera exécutée ni remplacée.");
  }
  return *std::move(rules);
}

/// Empty when the file is missing or does not parse.
template <typename Content>
Result<Content> read_bookkeeping(const std::filesystem::path& file) {
  VELMOR_TRY(const auto text, read_text(file));
  return text ? json::parse<Content>(*text).value_or(Content{}) : Content{};
}

Result<> write_rules_file(const std::filesystem::path& file, std::string_view content) {
  if (!write_json_atomically(file, content)) return fail("rules_storage", "Les règles n’ont pas pu être enregistrées.");
  return {};
}

template <typename Content>
Result<> update_bookkeeping(const std::filesystem::path& file, const auto& edit) {
  // The caller must hold the lock. A failed read returns here, before any write, but content that
  // does not parse comes back empty and is then replaced by the edited result.
  VELMOR_TRY(auto content, read_bookkeeping<Content>(file));
  edit(content);
  return write_rules_file(file, json::write(content));
}

// Works from the stored rule and ignores any `active_since` in the incoming one. A rule enabled at
// T1 and saved again at T2 keeps T1; if it is disabled at T2 and enabled again at T3, it gets T3.
// An enabled stored rule without a time gets the current one.
std::optional<std::string> active_since(const Rule& rule, const RuleList& stored, const std::string& now) {
  if (!rule.enabled) return std::nullopt;
  const auto before = std::ranges::find(stored, rule.id, &Rule::id);
  return before != stored.end() && before->enabled ? before->active_since.value_or(now) : now;
}

bool removes_a_rule(const RuleList& stored, const RuleList& rules) {
  return std::ranges::any_of(
      stored, [&](const Rule& before) { return std::ranges::find(rules, before.id, &Rule::id) == rules.end(); });
}

}  // namespace

RulesStore::RulesStore(const std::filesystem::path& data_root, Journal& journal, const Clocks& clocks)
    : rules_file_(data_root / "rules.json"),
      state_file_(data_root / "rules-state.json"),
      history_file_(data_root / "rules-history.json"),
      runs_file_(data_root / "rules-runs.json"),
      journal_(journal),
      clocks_(clocks) {}

Result<RuleList> RulesStore::load_rules() {
  const std::scoped_lock lock(rules_files_lock_);
  return read_rules_file(rules_file_);
}

Result<RuleList> RulesStore::save_rules(RuleList rules, const RulesAdmission& admit) {
  // Needs nothing from the disk, so an invalid list is refused before the lock is taken.
  VELMOR_CHECK(validate_rules(rules));
  const std::scoped_lock lock(rules_files_lock_);
  VELMOR_TRY(const auto stored, read_rules_file(rules_file_));
  // Runs with the lock held, so the stored list it judges against is the one that gets replaced.
  // An empty function is skipped.
  if (admit) VELMOR_CHECK(admit(stored, rules));
  return replace_rules(stored, std::move(rules));
}

Result<RuleList> RulesStore::update_rules(const std::function<void(RuleList&)>& edit) {
  const std::scoped_lock lock(rules_files_lock_);
  VELMOR_TRY(const auto stored, read_rules_file(rules_file_));
  RuleList rules = stored;
  edit(rules);
  // Compared before validation: an edit that changes nothing succeeds without a write, even if the
  // stored list would not pass today's checks.
  if (rules == stored) return rules;
  VELMOR_CHECK(validate_rules(rules));
  return replace_rules(stored, std::move(rules));
}

// The caller must hold the lock and pass the list just read from the file, since both the
// activation times and the purge are worked out from it.
Result<RuleList> RulesStore::replace_rules(const RuleList& stored, RuleList rules) {
  const std::string now = now_rfc3339(clocks_.wall());
  for (Rule& rule : rules) rule.active_since = active_since(rule, stored, now);
  VELMOR_CHECK(write_rules_file(rules_file_, json::write(rules, json::Layout::Indented)));
  // Comes after the write, so that a failed save leaves the state of the rules that still exist.
  // Ids decide: renaming or disabling a rule purges nothing.
  if (removes_a_rule(stored, rules)) purge_state(rules);
  return rules;
}

// The rules are saved by now: a failure only leaves entries that nothing looks up.
void RulesStore::purge_state(const RuleList& remaining) {
  auto state = read_bookkeeping<RunState>(state_file_);
  if (!state || state->accounts.empty()) return;
  forget_removed_rules(*state, remaining);
  (void)write_rules_file(state_file_, json::write(*state));
}

Result<std::optional<InboxMark>> RulesStore::load_inbox_mark(std::string_view account_id) {
  const std::scoped_lock lock(rules_files_lock_);
  VELMOR_TRY(auto state, read_bookkeeping<RunState>(state_file_));
  const auto found = state.accounts.find(account_id);
  if (found == state.accounts.end()) return std::nullopt;
  // Migrates only the copy that is returned; the file keeps its older form until a later write of
  // the mark.
  migrate_inbox_mark(found->second);
  return std::move(found->second);
}

// Takes no lock itself, because `update_inbox_mark` does and the mutex is not recursive.
Result<> RulesStore::store_inbox_mark(const std::string& account_id, const InboxMark& mark) {
  return update_inbox_mark(account_id, [&](InboxMark& stored) { stored = mark; });
}

Result<> RulesStore::update_inbox_mark(const std::string& account_id, const std::function<void(InboxMark&)>& edit) {
  const std::scoped_lock lock(rules_files_lock_);
  return update_bookkeeping<RunState>(state_file_, [&](RunState& state) {
    // Creates a default mark for an account seen for the first time. Migration comes before the
    // edit, so the function passed in sees only the migrated form.
    InboxMark& mark = state.accounts[account_id];
    migrate_inbox_mark(mark);
    edit(mark);
  });
}

void RulesStore::reset_rules_threshold(std::string_view account_id) {
  // The inner function gives the macro a `Result` to return early with, and releases the lock
  // before the failure is journalled below.
  const auto reset = [&]() -> Result<> {
    const std::scoped_lock lock(rules_files_lock_);
    VELMOR_TRY(auto state, read_bookkeeping<RunState>(state_file_));
    const auto found = state.accounts.find(account_id);
    // Without a mark, the next run seeds one anyway.
    if (found == state.accounts.end()) return {};
    // Only raises the flag; the rest of the mark stays as it was.
    found->second.reseed = true;
    return write_rules_file(state_file_, json::write(state));
  }();
  if (reset) return;
  journal_.write_journal_line(Level::Warn, kRulesScope,
                              fmt::format("seuil non réinitialisé : {}", reset.error().message));
}

History RulesStore::history() {
  const std::scoped_lock lock(rules_files_lock_);
  return read_bookkeeping<History>(history_file_).value_or(History{});
}

void RulesStore::append_history(History entries) {
  // Spares the lock and a rewrite of the file when a run has nothing to record.
  if (entries.empty()) return;
  const std::scoped_lock lock(rules_files_lock_);
  (void)update_bookkeeping<History>(history_file_,
                                    [&](History& history) { merge_history(history, std::move(entries)); });
}

ReportList RulesStore::manual_reports() {
  const std::scoped_lock lock(rules_files_lock_);
  return read_bookkeeping<ReportList>(runs_file_).value_or(ReportList{});
}

void RulesStore::save_manual_report(const RuleManualReport& report) {
  const std::scoped_lock lock(rules_files_lock_);
  const auto saved = update_bookkeeping<ReportList>(runs_file_, [&](ReportList& reports) {
    reports.insert(reports.begin(), report);
    // With 100 reports stored, the new one makes 101 and the last, oldest one is dropped. The
    // minimum matters: a plain resize to 100 would pad a shorter list with blank reports.
    reports.resize(std::min(reports.size(), kMaxReports));
  });
  if (saved) return;
  journal_.write_journal_line(Level::Error, kRulesScope, "le bilan de l’exécution manuelle n’a pas pu être enregistré");
}

Result<> RulesStore::clear_history() {
  const std::scoped_lock lock(rules_files_lock_);
  // If this write fails, the history is left untouched; if only the second fails, the reports are
  // already gone.
  VELMOR_CHECK(write_rules_file(runs_file_, "[]"));
  return write_rules_file(history_file_, "[]");
}

}  // namespace velmor
