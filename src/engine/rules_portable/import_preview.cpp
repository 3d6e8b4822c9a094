/*
 * Shows what an import into one account would meet, without storing anything. The file is checked
 * first, then the account and the stored rules are read, and the server's folders are listed if
 * they can be of use. Each entry of the file then becomes one item, with its error or with its
 * rule, the rule it repeats and the folder it would use. A failed folder listing does not fail the
 * preview: it is reported beside items that simply have no matched folder.
 */
#include "engine/rules_portable/import_preview.hpp"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "engine/folders/folder_list.hpp"
#include "engine/rules/condition_values.hpp"
#include "engine/rules_portable/portable_file.hpp"

namespace velmor {
namespace {

/// Equal for two rules that do the same, whatever their names, their letter case and the order of their parts.
std::string rule_signature(PortableRule rule) {
  rule.name.clear();
  // With a single condition, every match mode gives the same answer, so the mode must not tell two
  // rules apart.
  if (rule.conditions.size() < 2) rule.match_mode = MatchMode::All;
  for (Condition& condition : rule.conditions) condition.value = fold_text(condition.value);
  for (PortableAction& action : rule.actions) action.folder = fold_segments(action.folder);
  // Sorting comes after the folding above, which can change the order of the values.
  std::ranges::sort(rule.conditions, {}, [](const auto& each) { return std::tie(each.field, each.op, each.value); });
  std::ranges::sort(rule.actions);
  return json::write(rule);
}

/// Tells which rule each rule of the file repeats. It must be given them in the file's order.
class DuplicateFinder {
 public:
  DuplicateFinder(const RuleList& stored, std::string_view account_id, const FolderList& folders) {
    FolderDelimiters delimiters;
    note_delimiters(delimiters, folders);
    for (const Rule& rule : stored) {
      // Names are collected from the rules of all accounts, before the account test, while
      // signatures come only from rules that apply to this one.
      stored_by_name_.try_emplace(fold_text(rule.name), rule.name);
      if (!rule_applies_to_account(rule, account_id)) continue;
      // A stored rule that has no portable form can still be found by its name.
      if (const auto portable = rule_to_portable(rule, delimiters)) {
        stored_by_signature_.insert_or_assign(rule_signature(*portable), rule.name);
      }
    }
  }

  // The first look-up that succeeds wins, so doing the same as a stored rule outranks repeating
  // the file, which outranks sharing a name.
  void mark(ImportPreviewItem& item, const PortableRule& rule) {
    const auto look_up = [&](const Names& names, const std::string& key, Duplicate kind) {
      const auto found = names.find(key);
      if (item.duplicate || found == names.end()) return;
      item.duplicate = kind;
      item.duplicate_of = found->second;
    };
    const std::string signature = rule_signature(rule);
    look_up(stored_by_signature_, signature, Duplicate::Identical);
    look_up(file_by_signature_, signature, Duplicate::File);
    look_up(stored_by_name_, fold_text(item.name), Duplicate::SameName);
    // Added after the look-ups, or each rule would repeat itself. The first name stays: if A, B
    // and C do the same, B and C both point to A.
    file_by_signature_.try_emplace(signature, item.name);
  }

 private:
  using Names = std::unordered_map<std::string, std::string>;

  Names stored_by_signature_;
  Names stored_by_name_;
  Names file_by_signature_;
};

bool has_destination(const PortableRuleEntry& entry) { return entry.rule && entry.rule->destination() != nullptr; }

ImportFolderMatch match_folder(const FolderSegments& wanted, const FolderList& folders) {
  const MailFolder* folder = find_folder_by_segments(folders, wanted);
  return {wanted, segments_label(wanted), folder != nullptr ? std::optional(folder->path) : std::nullopt};
}

}  // namespace

Result<ImportPreview> preview_import(const RuleServices& services, const std::string& account_id,
                                     std::string_view content) {
  VELMOR_TRY(const auto entries, check_portable_file(content));
  VELMOR_TRY(const auto account, services.accounts.find_account(account_id));
  VELMOR_TRY(const auto stored, services.store.load_rules());

  ImportPreview preview;
  preview.account_id = account_id;
  preview.read_only = account.read_only;
  if (!stored.empty() || std::ranges::any_of(entries, has_destination)) {
    if (auto folders = list_folders(services.pool, account_id)) {
      preview.folders = *std::move(folders);
    } else {
      preview.folders_error = folders.error().message;
    }
  }

  DuplicateFinder duplicates(stored, account_id, preview.folders);
  for (const PortableRuleEntry& entry : entries) {
    ImportPreviewItem& item = preview.items.emplace_back();
    // Refused entries take an index too, so it stays the place in the file that `commit_import`
    // expects in a selection.
    item.index = preview.items.size() - 1;
    item.name = entry.label;
    if (!entry.rule) {
      item.error = entry.rule.error();
      continue;
    }
    item.rule = *entry.rule;
    duplicates.mark(item, *entry.rule);
    if (has_destination(entry)) item.folder = match_folder(*entry.rule->destination(), preview.folders);
  }
  // Done last, because the delimiters and the folder matches above are drawn from the full list.
  std::erase_if(preview.folders, [](const MailFolder& folder) { return !folder.selectable; });
  return preview;
}

}  // namespace velmor
