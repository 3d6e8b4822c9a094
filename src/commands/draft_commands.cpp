/*
 * Exposes the engine's draft store to the windows as commands that each forward to one call on it.
 * They all run as tasks. By the permission lists, a compose window may call all of them but
 * `drafts_list`, and the main window just that one and `draft_delete`.
 */
#include "commands/areas.hpp"
#include "engine/engine.hpp"

namespace velmor {
namespace {

Result<std::vector<DraftSummary>> drafts_list(const Call& call) { return call.engine.drafts.list(); }

// The calling window's label goes along with a load and a save, and with no other draft command.
Result<DraftLoadResult> draft_load(const Call& call, std::string_view draft_id) {
  return call.engine.drafts.load(draft_id, call.window);
}

Result<DraftSaveResult> draft_save(const Call& call, DraftDocument draft, DraftKind kind) {
  return call.engine.drafts.save(std::move(draft), kind, call.window);
}

Result<> draft_discard(const Call& call, std::string_view draft_id) { return call.engine.drafts.discard(draft_id); }

Result<> draft_delete(const Call& call, std::string_view draft_id) { return call.engine.drafts.remove(draft_id); }

Result<DraftAttachmentRef> draft_attachment_put(const Call& call, std::string_view draft_id, std::string name,
                                                std::string mime_type, std::string_view data) {
  return call.engine.drafts.put_attachment(draft_id, std::move(name), std::move(mime_type), data);
}

Result<std::string> draft_attachment_get(const Call& call, std::string_view draft_id, std::string_view attachment_id) {
  return call.engine.drafts.get_attachment(draft_id, attachment_id);
}

}  // namespace

// The JSON names stand in the order of the handler's parameters after `call`: in
// `draft_attachment_put`, the third name, `mimeType`, fills `mime_type`. Swapping two names of the
// same type would still compile.
void add_draft_commands(CommandTable& table) {
  table.add("drafts_list", Mode::Async, drafts_list);
  table.add("draft_load", Mode::Async, draft_load, "draftId");
  table.add("draft_save", Mode::Async, draft_save, "draft", "kind");
  table.add("draft_discard", Mode::Async, draft_discard, "draftId");
  table.add("draft_delete", Mode::Async, draft_delete, "draftId");
  table.add("draft_attachment_put", Mode::Async, draft_attachment_put, "draftId", "name", "mimeType", "data");
  table.add("draft_attachment_get", Mode::Async, draft_attachment_get, "draftId", "attachmentId");
}

}  // namespace velmor
