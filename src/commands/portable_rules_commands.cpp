/*
 * Carries rules out to a document and in from one. Export prepares a document and can save it
 * through the desktop; import first previews a content for an account, then commits the chosen
 * parts. No state is kept here between the steps, so each command gets all it needs in its
 * arguments.
 */
#include "commands/areas.hpp"
#include "engine/engine.hpp"
#include "engine/rules_portable/export.hpp"
#include "engine/rules_portable/import_commit.hpp"
#include "engine/rules_portable/import_preview.hpp"

namespace velmor {
namespace {

// Personal rules are kept here whatever the page later chooses; leaving them out is an option of
// the save alone.
Result<ExportDocument> rules_export_prepare(const Call& call, const RuleChoice& rule_ids) {
  return prepare_export(call.engine.rule_services, call.engine.tasks, rule_ids, PersonalRules::Keep);
}

Result<std::optional<std::string>> rules_export_save(const Call& call, const RuleChoice& rule_ids,
                                                     bool exclude_personal) {
  Engine& engine = call.engine;
  const PersonalRules personal = exclude_personal ? PersonalRules::LeaveOut : PersonalRules::Keep;
  // The document is prepared again from the rule ids instead of being taken from the page, so a
  // rule changed since `rules_export_prepare` is saved as it is now.
  VELMOR_TRY(const auto document, prepare_export(engine.rule_services, engine.tasks, rule_ids, personal));
  return save_export(document, engine.desktop, call.window, engine.tasks.stop_token());
}

Result<ImportPreview> rules_import_preview(const Call& call, std::string_view content, const std::string& account_id) {
  return preview_import(call.engine.rule_services, account_id, content);
}

// The content comes a second time, together with the selections, because the preview left nothing
// behind to refer to.
Result<ImportResult> rules_import_commit(const Call& call, std::string_view content, const std::string& account_id,
                                         const std::vector<ImportSelection>& selections) {
  return commit_import(call.engine.rule_services, account_id, content, selections);
}

}  // namespace

void add_portable_rules_commands(CommandTable& table) {
  table.add("rules_export_prepare", Mode::Async, rules_export_prepare, "ruleIds");
  table.add("rules_export_save", Mode::Async, rules_export_save, "ruleIds", "excludePersonal");
  table.add("rules_import_preview", Mode::Async, rules_import_preview, "content", "accountId");
  table.add("rules_import_commit", Mode::Async, rules_import_commit, "content", "accountId", "selections");
}

}  // namespace velmor
