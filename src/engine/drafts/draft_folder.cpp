/*
 * Stores one draft as files in a folder of its own and turns every system error into the same
 * user-facing error, with the cause kept in the journal. Writes go through one routine that fills
 * a temporary file and renames it over the target, creating the folder on the way. Attachments are
 * written before the save that lists them, so the cleaning compares the files with both saves and
 * must not overlap a change.
 */
#include "engine/drafts/draft_folder.hpp"

#include <set>

#include <fmt/format.h>

#include "engine/client_id.hpp"
#include "engine/errors.hpp"
#include "platform/file_system.hpp"

namespace velmor {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kJournalScope = "drafts";
constexpr std::string_view kAttachmentPrefix = "att-";
constexpr std::string_view kAttachmentSuffix = ".bin";

bool is_absent(std::error_code error) { return error == std::errc::no_such_file_or_directory; }

// A path that cannot be examined counts as no file: the error is dropped and the answer is false.
bool is_file(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

bool is_attachment_file(const fs::path& path) {
  const std::string name = path.filename().string();
  return name.starts_with(kAttachmentPrefix) && name.ends_with(kAttachmentSuffix);
}

}  // namespace

Result<> validate_draft_id(std::string_view id) {
  if (!is_valid_client_id(id)) return fail(invalid_configuration("Identifiant de brouillon invalide."));
  return {};
}

// The context and the system's message go to the journal alone; the returned text is the same
// whatever failed.
EngineError draft_storage_error(Journal& journal, std::string_view context, std::error_code cause) {
  journal.write_journal_line(Level::Error, kJournalScope, fmt::format("{} : {}", context, cause.message()));
  return {"draft_storage", "Le brouillon n’a pas pu être écrit sur cet ordinateur."};
}

Result<DraftFolder> DraftFolder::draft_directory(const fs::path& drafts_root, std::string_view id, Journal& journal) {
  VELMOR_CHECK(validate_draft_id(id));
  return DraftFolder(drafts_root / id, journal);
}

Result<std::optional<DraftDocument>> DraftFolder::read_draft_file(DraftKind kind) const {
  const fs::path file = save_path(kind);
  const auto text = platform::read_file(file);
  // Absence is tested before other errors, so a draft that lacks this kind of save gives an empty
  // optional, not a storage error.
  if (!text && is_absent(text.error())) return std::nullopt;
  if (!text) return failed("lecture", text.error());

  auto document = json::parse<DraftDocument>(*text);
  if (!document) {
    journal_->write_journal_line(Level::Error, kJournalScope,
                                 fmt::format("brouillon illisible {} : {}", file.string(), document.error().text));
    return fail("draft_corrupt", "Ce brouillon est illisible. Le fichier a été préservé.");
  }
  return *std::move(document);
}

bool DraftFolder::has_save(DraftKind kind) const { return is_file(save_path(kind)); }

Result<> DraftFolder::write_save(DraftKind kind, const DraftDocument& document) const {
  return write_draft_file(save_path(kind), json::write(document));
}

Result<> DraftFolder::remove_auto_save() const {
  std::error_code error;
  // A missing file leaves `error` clear, so only a real refusal to delete is reported.
  fs::remove(save_path(DraftKind::Auto), error);
  if (error) return failed("effacement de la sauvegarde", error);
  return {};
}

bool DraftFolder::has_attachment(std::string_view id) const { return is_file(attachment_path(id)); }

Result<std::string> DraftFolder::read_attachment(std::string_view id) const {
  auto bytes = platform::read_file(attachment_path(id));
  if (!bytes && is_absent(bytes.error())) return fail(not_found("Pièce jointe du brouillon"));
  if (!bytes) return failed("lecture de la pièce jointe", bytes.error());
  return *std::move(bytes);
}

Result<> DraftFolder::write_attachment(std::string_view id, std::string_view bytes) const {
  return write_draft_file(attachment_path(id), bytes);
}

// Both saves are read before anything is deleted. If one fails to read, its list of attachments is
// unknown and nothing may go; a save that does not exist simply lists none.
void DraftFolder::clean_draft_attachments() const {
  std::set<fs::path> kept;
  for (const DraftKind kind : {DraftKind::Manual, DraftKind::Auto}) {
    const auto save = read_draft_file(kind);
    if (!save) return;
    if (!*save) continue;
    for (const auto& attachment : (*save)->attachments) kept.insert(attachment_path(attachment.id));
  }

  std::error_code error;
  // The first error ends the walk, a missing folder included; files not reached stay until a later
  // cleaning.
  for (fs::directory_iterator entry(path_, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code ignored;
    // Paths compare equal because both sides are `path_` joined with a file name. The name test
    // spares the saves and temporary files, and a file that resists deletion is skipped.
    if (is_attachment_file(entry->path()) && !kept.contains(entry->path())) fs::remove(entry->path(), ignored);
  }
}

Result<> DraftFolder::remove() const {
  std::error_code error;
  fs::remove_all(path_, error);
  if (error) return failed("effacement", error);
  return {};
}

fs::path DraftFolder::save_path(DraftKind kind) const {
  return path_ / (kind == DraftKind::Auto ? "auto.json" : "manual.json");
}

fs::path DraftFolder::attachment_path(std::string_view id) const {
  return path_ / fmt::format("{}{}{}", kAttachmentPrefix, id, kAttachmentSuffix);
}

Result<> DraftFolder::write_draft_file(const fs::path& target, std::string_view bytes) const {
  std::error_code error;
  fs::create_directories(path_, error);
  if (error) return failed("création du dossier", error);

  // It lies in the target's own folder, so the rename stays on one volume: auto.json is written as
  // auto.tmp first. Truncation lets a write reuse a temporary file that an interrupted one left
  // behind.
  const fs::path temporary = fs::path(target).replace_extension("tmp");
  const auto written = platform::write_flushed(temporary, bytes, platform::Existing::Truncate);
  if (!written) return failed("écriture", written.error());
  // The target gets its new content only here, after the bytes were written; a failure above
  // leaves the previous file untouched.
  const auto renamed = platform::rename_flushed(temporary, target);
  if (!renamed) return failed("renommage", renamed.error());
  return {};
}

std::unexpected<EngineError> DraftFolder::failed(std::string_view context, std::error_code cause) const {
  return fail(draft_storage_error(*journal_, context, cause));
}

}  // namespace velmor
