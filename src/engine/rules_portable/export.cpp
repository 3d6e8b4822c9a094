/*
 * Turns stored rules into a document that can leave this installation, then writes it where the
 * user says. The first step picks the rules, asks the mail servers for folder delimiters if a rule
 * moves mail, and sorts out the rules that cannot be carried or that mention one of the user's
 * addresses. The second step works from that document alone and writes only its `rules`; the
 * excluded and personal lists are there to be reported.
 */
#include "engine/rules_portable/export.hpp"

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/errors.hpp"
#include "engine/files.hpp"
#include "engine/folders/folder_list.hpp"
#include "engine/rules_portable/portable_file.hpp"

namespace velmor {
namespace {

// Spent on one account after another, so three silent servers hold the export up for 15 seconds.
constexpr auto kFolderListWait = std::chrono::seconds(5);
constexpr std::size_t kMaxSlugCharacters = 60;

// Keeps the stored order, not that of the ids. An id that matches no rule is ignored, and an empty
// list, unlike none, selects nothing.
Result<RuleList> select_export_rules(RulesStore& store, const RuleChoice& rule_ids) {
  VELMOR_TRY(auto rules, store.load_rules());
  if (!rule_ids) return rules;
  std::erase_if(rules, [&](const Rule& rule) { return std::ranges::find(*rule_ids, rule.id) == rule_ids->end(); });
  return rules;
}

bool names_a_folder(const Rule& rule) {
  return std::ranges::find(rule.actions, ActionType::MoveTo, &RuleAction::type) != rule.actions.end();
}

/// Empty when the server fails or is slow. The listing is a task of its own, left to end by itself.
FolderList folders_within_wait(SessionPool& pool, TaskPool& tasks, const std::string& account_id) {
  // Shared with the task, which may still set the value after this function has given up waiting.
  const auto listing = std::make_shared<std::promise<FolderList>>();
  auto folders = listing->get_future();
  // `account_id` is copied because the task can outlive the caller's string. `pool` is only
  // referred to, so it must outlive the task.
  tasks.spawn(
      [&pool, account_id, listing] { listing->set_value(list_folders(pool, account_id).value_or(FolderList{})); });
  // The stop request is tested first, so that a shutdown does not sit through the wait.
  if (tasks.stop_token().stop_requested() || folders.wait_for(kFolderListWait) != std::future_status::ready) return {};
  return folders.get();
}

std::vector<std::string> find_personal_addresses(const PortableRule& rule, const AccountList& accounts) {
  std::vector<std::string> texts{to_lower(rule.name)};
  for (const Condition& condition : rule.conditions) texts.push_back(to_lower(condition.value));
  std::vector<std::string> addresses;
  for (const AccountConfig& account : accounts) {
    const std::string address = to_lower(account.email);
    const auto mentions = [&](const std::string& text) { return text.contains(address); };
    // Every text contains the empty string, so an account without an address would otherwise mark
    // every rule.
    if (!address.empty() && std::ranges::any_of(texts, mentions)) addresses.push_back(account.email);
  }
  return addresses;
}

ExportDocument build_export_document(const RuleList& rules, const AccountList& accounts,
                                     const FolderDelimiters& delimiters, PersonalRules personal) {
  ExportDocument document;
  for (const Rule& rule : rules) {
    auto portable = rule_to_portable(rule, delimiters);
    if (!portable) {
      document.excluded.push_back({rule.name, portable.error()});
      continue;
    }
    const auto addresses = find_personal_addresses(*portable, accounts);
    if (!addresses.empty()) document.personal.push_back({portable->name, addresses});
    // With `LeaveOut` the rule is still listed in `personal`, but not written. The move comes last
    // because the lines above read `portable`.
    if (addresses.empty() || personal == PersonalRules::Keep) document.rules.push_back(*std::move(portable));
  }
  return document;
}

std::string slug_of(std::string_view name) {
  std::string slug;
  bool after_gap = false;
  while (!name.empty()) {
    const std::string_view character = first_characters(name, 1);
    const bool kept = is_alphanumeric(take_character(name));
    // The hyphen waits for the next kept character, so a run of other characters gives one hyphen,
    // and none at the start or end: "Mail: to  Bob!" becomes "mail-to-bob".
    if (kept && after_gap && !slug.empty()) slug += '-';
    if (kept) slug += first_characters(to_lower(character), 1);
    after_gap = !kept;
  }
  return std::string(first_characters(slug, kMaxSlugCharacters));
}

}  // namespace

Result<ExportDocument> prepare_export(const RuleServices& services, TaskPool& tasks, const RuleChoice& rule_ids,
                                      PersonalRules personal) {
  VELMOR_TRY(const auto rules, select_export_rules(services.store, rule_ids));
  VELMOR_TRY(const auto accounts, services.accounts.accounts_snapshot());
  FolderDelimiters delimiters;
  if (std::ranges::any_of(rules, names_a_folder)) {
    for (const AccountConfig& account : accounts) {
      note_delimiters(delimiters, folders_within_wait(services.pool, tasks, account.id));
    }
  }
  ExportDocument document = build_export_document(rules, accounts, delimiters, personal);
  // An export of everything keeps the general name, even when a single rule is stored.
  const bool single = rule_ids && rules.size() == 1;
  document.file_name = single ? fmt::format("regle-{}.json", slug_of(rules.front().name)) : "regles-velmor.json";
  return document;
}

Result<std::optional<std::string>> save_export(const ExportDocument& document, platform::Desktop& desktop,
                                               std::string_view window, std::stop_token stop) {
  // Also the case when every chosen rule was excluded or left out. The dialog is then not opened.
  if (document.rules.empty()) return fail(invalid_configuration("Aucune règle à exporter."));
  const platform::SaveDialog dialog{
      .title = "", .file_name = document.file_name, .filter_name = "Règles Velmor", .extension = "json"};
  const auto file = desktop.ask_save_path(window, dialog, std::move(stop));
  if (!file) return std::nullopt;
  if (!file->is_absolute()) return fail("rules_export_failed", "Cet emplacement ne peut pas être utilisé.");
  // The file may be an earlier export, which a full disk must not destroy.
  if (!write_user_file_atomically(*file, write_portable_file(document.rules))) {
    return fail("rules_export_failed", "Le fichier n’a pas pu être enregistré à cet emplacement.");
  }
  return file->string();
}

}  // namespace velmor
