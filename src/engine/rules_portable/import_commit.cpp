#include "engine/rules_portable/import_commit.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/uuid.hpp"
#include "engine/folders/folder_list.hpp"
#include "engine/folders/folder_names.hpp"
#include "engine/folders/folder_steps.hpp"
#include "engine/rules/condition_values.hpp"
#include "engine/rules_portable/portable_file.hpp"

namespace velmor {
namespace {

// Leaves room for the suffix within the longest name that a rule may have.
constexpr std::size_t kMaxStemCharacters = 100;

/// Finds or creates the folders of one import, asking the server as little as it can.
class Destinations {
 public:
  Destinations(const RuleServices& services, const std::string& account_id)
      : services_(services), account_id_(account_id) {}

  /// The folder's path, or the message for the user, which does not yet name the rule.
  Result<std::string, std::string> resolve(const FolderSegments& wanted, const ImportSelection& selection) {
    if (selection.create_folder) return created(wanted);
    if (selection.folder) return chosen(*selection.folder);
    return fail(fmt::format("aucun dossier choisi pour « {} ».", segments_label(wanted)));
  }

  [[nodiscard]] const std::vector<std::string>& created_labels() const { return created_labels_; }

 private:
  Result<std::string, std::string> chosen(const std::string& path) {
    if (folders_.empty()) {
      VELMOR_TRY(folders_, map_error(list_folders(services_.pool, account_id_),
                                     [](const EngineError& error) { return error.message; }));
    }
    if (find_selectable(folders_, path) != nullptr) return path;
    if (const auto refused = ensure_mailbox(folders_, path, MailboxUse::RuleFolder); !refused) {
      return fail(refused.error().message);
    }
    return fail("le dossier choisi n’existe plus sur ce compte.");
  }

  Result<std::string, std::string> created(const FolderSegments& wanted) {
    const FolderSegments key = fold_segments(wanted);
    if (const auto known = created_paths_.find(key); known != created_paths_.end()) return known->second;
    const auto path = find_or_create(wanted);
    if (!path) return fail(fmt::format("dossier « {} » non créé. {}", segments_label(wanted), path.error().message));
    created_paths_.emplace(key, *path);
    created_labels_.push_back(segments_label(wanted));
    folders_.clear();
    return *path;
  }

  Result<std::string> find_or_create(const FolderSegments& wanted) {
    VELMOR_CHECK(services_.accounts.ensure_writable_account(account_id_));
    VELMOR_TRY(const auto before, list_folders(services_.pool, account_id_));
    if (const MailFolder* existing = find_folder_by_segments(before, wanted)) return existing->path;
    VELMOR_TRY(auto path, import_folder_path(before, wanted));
    const auto answer = services_.pool.with_imap_session_once(
        account_id_, [&](ImapSession& session) { return imap_create_folder(session, path); });
    // The list decides, not the answer: another client may have created the folder just before.
    VELMOR_TRY(const auto after, list_folders(services_.pool, account_id_));
    if (find_selectable(after, path) != nullptr) return path;
    VELMOR_CHECK(answer);
    return fail("server_refused", "Le serveur n’a pas créé le dossier.");
  }

  const RuleServices& services_;
  const std::string& account_id_;
  FolderList folders_;
  std::map<FolderSegments, std::string> created_paths_;
  std::vector<std::string> created_labels_;
};

/// The selected rule with its folder, or the message for the user.
Result<Rule, std::string> build_rule(std::span<const PortableRuleEntry> entries, const ImportSelection& selection,
                                     Destinations& destinations) {
  if (selection.index >= entries.size()) return fail("Une règle choisie ne figure pas dans le fichier.");
  const PortableRuleEntry& entry = entries[selection.index];
  const auto with_label = [&](const std::string& reason) { return fmt::format("{} : {}", entry.label, reason); };
  VELMOR_TRY(const auto rule, map_error(entry.rule, with_label));
  std::string path;
  if (const FolderSegments* wanted = rule.destination()) {
    VELMOR_TRY(path, map_error(destinations.resolve(*wanted, selection), with_label));
  }
  return portable_to_rule(rule, fmt::format("rule-{}", random_uuid()), path);
}

/// The rule names in use, in any letter case.
class RuleNames {
 public:
  explicit RuleNames(const RuleList& rules) {
    for (const Rule& rule : rules) taken_.insert(fold_text(rule.name));
  }

  std::string take_free_name(const std::string& wanted) {
    const std::string_view stem = first_characters(wanted, kMaxStemCharacters);
    std::string name = wanted;
    for (int attempt = 1; !taken_.insert(fold_text(name)).second; ++attempt) {
      name = attempt == 1 ? fmt::format("{} (importée)", stem) : fmt::format("{} (importée {})", stem, attempt);
    }
    return name;
  }

 private:
  std::unordered_set<std::string> taken_;
};

}  // namespace

Result<ImportResult> commit_import(const RuleServices& services, const std::string& account_id,
                                   std::string_view content, std::span<const ImportSelection> selections) {
  VELMOR_TRY(const auto entries, check_portable_file(content));
  VELMOR_CHECK(services.accounts.find_account(account_id));
  // No folder is created for rules that could not be saved anyway.
  VELMOR_CHECK(services.store.load_rules());

  ImportResult result;
  Destinations destinations(services, account_id);
  RuleList added;
  std::set<std::size_t> seen;
  for (const ImportSelection& selection : selections) {
    if (!seen.insert(selection.index).second) continue;
    if (auto rule = build_rule(entries, selection, destinations)) {
      added.push_back(*std::move(rule));
    } else {
      result.errors.push_back(rule.error());
    }
  }
  result.folders_created = destinations.created_labels();

  // The list is read again: the user may have edited it while the server kept us waiting.
  VELMOR_TRY(result.rules, services.store.update_rules([&](RuleList& rules) {
    RuleNames names(rules);
    for (Rule& rule : added) {
      rule.name = result.imported.emplace_back(names.take_free_name(rule.name));
      rule.accounts = {account_id};
      rules.push_back(std::move(rule));
    }
  }));
  return result;
}

}  // namespace velmor
