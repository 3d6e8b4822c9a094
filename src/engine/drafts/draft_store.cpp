/*
 * Lists, loads, saves and deletes the drafts under one root folder. A window claims a draft in the
 * registry before it loads or saves it, and a claimed draft stays out of the list until that
 * window is released. Attachments are stored first and get an id, which a later save must list.
 * The drafts lock covers the steps that change files, so that a check and the write that depends
 * on it see the same folder.
 */
#include "engine/drafts/draft_store.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include <fmt/format.h>

#include "base/base64.hpp"
#include "base/uuid.hpp"
#include "engine/errors.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;

Result<> validate_draft_mode(std::string_view mode) {
  constexpr std::array<std::string_view, 4> kModes{"new", "reply", "replyAll", "forward"};
  if (std::ranges::find(kModes, mode) == kModes.end())
    return fail(invalid_configuration("Type de brouillon invalide."));
  return {};
}

// Runs before the save is written, so a document that names a file not yet stored is refused and
// the earlier save stays. The id is validated first because it becomes part of a file name.
Result<> ensure_attachments_stored(const DraftFolder& folder, const DraftDocument& document) {
  for (const auto& attachment : document.attachments) {
    VELMOR_CHECK(validate_draft_id(attachment.id));
    if (!folder.has_attachment(attachment.id)) {
      return fail("draft_attachment_missing",
                  fmt::format("La pièce jointe « {} » n’a pas été enregistrée.", attachment.name));
    }
  }
  return {};
}

/// An automatic save left behind would win over the explicit one at the next load.
Result<> keep_only_manual_save(const DraftFolder& folder) {
  // This comes before the cleaning, which would otherwise keep the files that only the automatic
  // save lists.
  VELMOR_CHECK(folder.remove_auto_save());
  folder.clean_draft_attachments();
  return {};
}

std::vector<std::string> to_group_names(const std::vector<DraftGroup>& groups) {
  std::vector<std::string> names;
  for (const auto& group : groups) {
    if (group.line == "to") names.push_back(group.name);
  }
  return names;
}

DraftSummary summarize(const DraftLoadResult& draft) {
  const DraftDocument& document = draft.document;
  return {.id = document.id,
          .account_id = document.account_id,
          .mode = document.mode,
          .subject = document.subject,
          .to = document.to,
          .to_groups = to_group_names(document.groups),
          .updated_at = document.updated_at,
          .attachments = document.attachments.size(),
          .recovered = draft.recovered};
}

}  // namespace

Result<std::vector<DraftSummary>> DraftStore::list() const {
  std::vector<DraftSummary> summaries;
  std::error_code error;
  fs::directory_iterator entry(root_, error);
  // The root is missing until something is stored, which means no drafts, not a failure.
  if (error == std::errc::no_such_file_or_directory) return summaries;
  if (error) return fail(draft_storage_error(journal_, "lecture de la liste", error));

  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const std::string id = entry->path().filename().string();
    std::error_code ignored;
    if (open_drafts_.is_open(id) || !entry->is_directory(ignored)) continue;
    // A folder whose draft cannot be loaded is passed over, so one damaged save, or a folder that
    // holds only attachments, does not fail the whole list.
    if (const auto draft = load_draft(id)) summaries.push_back(summarize(*draft));
  }
  // The texts themselves are compared. A draft without `updated_at` is less than one with any text
  // and so comes last; equal ones keep the order of the directory walk.
  std::ranges::stable_sort(summaries, std::greater{}, &DraftSummary::updated_at);
  return summaries;
}

Result<DraftLoadResult> DraftStore::load(std::string_view id, std::string_view window) {
  VELMOR_CHECK(open_drafts_.claim_draft_for_window(id, window));
  VELMOR_TRY(auto draft, load_draft(id));
  // The claim has just taken the draft out of `list`.
  notify_drafts_changed();
  return draft;
}

Result<DraftSaveResult> DraftStore::save(DraftDocument document, DraftKind kind, std::string_view window) {
  VELMOR_CHECK(open_drafts_.claim_draft_for_window(document.id, window));
  VELMOR_TRY(const auto folder, folder_of(document.id));
  VELMOR_CHECK(validate_draft_mode(document.mode));
  // An original in the draft's own account is stored without an account: with the draft in "a", an
  // original in "a" loses its id and one in "b" keeps it.
  if (document.original && document.original->account_id == document.account_id) document.original->account_id.reset();

  // Taken before the attachment check, or a cleaning or a removal could delete a file between the
  // check and the write.
  const std::scoped_lock guard(drafts_lock_);
  VELMOR_CHECK(ensure_attachments_stored(folder, document));
  DraftSaveResult result{now_rfc3339(clocks_.wall())};
  document.updated_at = result.saved_at;
  VELMOR_CHECK(folder.write_save(kind, document));
  // The explicit save is already on disk, so a failed write above has not cost the user the
  // automatic one.
  if (kind == DraftKind::Manual) VELMOR_CHECK(keep_only_manual_save(folder));
  return result;
}

Result<> DraftStore::discard(std::string_view id) {
  VELMOR_TRY(const auto folder, folder_of(id));
  {
    const std::scoped_lock guard(drafts_lock_);
    // The question is asked under the lock: an explicit save written just after a negative answer
    // would be deleted with the folder.
    VELMOR_CHECK(folder.has_save(DraftKind::Manual) ? keep_only_manual_save(folder) : folder.remove());
  }
  notify_drafts_changed();
  return {};
}

Result<> DraftStore::remove(std::string_view id) {
  VELMOR_TRY(const auto folder, folder_of(id));
  {
    const std::scoped_lock guard(drafts_lock_);
    VELMOR_CHECK(folder.remove());
  }
  notify_drafts_changed();
  return {};
}

Result<DraftAttachmentRef> DraftStore::put_attachment(std::string_view draft_id, std::string name,
                                                      std::string mime_type, std::string_view data) {
  VELMOR_TRY(const auto folder, folder_of(draft_id));
  const auto bytes = decode_base64(data);
  if (!bytes) return fail(invalid_configuration("Pièce jointe illisible."));
  // The limit applies to the decoded bytes, and a file of exactly that size passes. 41,943,040
  // bytes are 40 MiB, which arrive as 55,924,056 base64 characters.
  if (bytes->size() > kMaxDraftAttachmentBytes) {
    return fail(
        "draft_attachment_too_large",
        fmt::format("La pièce jointe « {} » est trop volumineuse pour être conservée dans le brouillon.", name));
  }

  // A fresh id for each call means that the same file attached twice is stored twice, and that no
  // stored attachment is overwritten.
  DraftAttachmentRef attachment{random_uuid(), std::move(name), std::move(mime_type), bytes->size()};
  const std::scoped_lock guard(drafts_lock_);
  VELMOR_CHECK(folder.write_attachment(attachment.id, *bytes));
  return attachment;
}

Result<std::string> DraftStore::get_attachment(std::string_view draft_id, std::string_view attachment_id) const {
  VELMOR_TRY(const auto folder, folder_of(draft_id));
  VELMOR_CHECK(validate_draft_id(attachment_id));
  VELMOR_TRY(const auto bytes, folder.read_attachment(attachment_id));
  return encode_base64(bytes);
}

void DraftStore::release_window(std::string_view window) {
  // Without a claim to free, the list is unchanged and no event is needed.
  if (open_drafts_.release_window(window)) notify_drafts_changed();
}

Result<DraftFolder> DraftStore::folder_of(std::string_view id) const {
  return DraftFolder::draft_directory(root_, id, journal_);
}

Result<DraftLoadResult> DraftStore::load_draft(std::string_view id) const {
  VELMOR_TRY(const auto folder, folder_of(id));
  // The automatic save is tried first because an explicit save removes it: one that is found
  // normally holds later work. If it is damaged, its error is returned and the explicit save is
  // not tried.
  for (const DraftKind kind : {DraftKind::Auto, DraftKind::Manual}) {
    VELMOR_TRY(auto document, folder.read_draft_file(kind));
    if (document) return DraftLoadResult{*std::move(document), kind == DraftKind::Auto};
  }
  return fail(not_found("Brouillon"));
}

void DraftStore::notify_drafts_changed() const { events_.emit(Event::DraftsChanged, nullptr); }

}  // namespace velmor
