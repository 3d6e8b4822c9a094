#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/result.hpp"
#include "engine/drafts/draft_document.hpp"
#include "engine/journal.hpp"

namespace velmor {

/// For the ids of drafts and of their attachments.
Result<> validate_draft_id(std::string_view id);

/// Journals what failed and why, and gives the one error that the user sees for all of it.
EngineError draft_storage_error(Journal& journal, std::string_view context, std::error_code cause);

/// The files of one draft: auto.json, manual.json, and att-<id>.bin for each attachment.
/// A write replaces its file whole or not at all, so reads need no lock; two changes must not overlap.
class DraftFolder {
 public:
  /// Checks the id and touches no file: the folder need not exist.
  static Result<DraftFolder> draft_directory(const std::filesystem::path& drafts_root, std::string_view id,
                                             Journal& journal);

  /// None when there is no such save. A damaged one is `draft_corrupt`, and is left as it is.
  [[nodiscard]] Result<std::optional<DraftDocument>> read_draft_file(DraftKind kind) const;
  [[nodiscard]] bool has_save(DraftKind kind) const;
  Result<> write_save(DraftKind kind, const DraftDocument& document) const;
  /// Succeeds when there is none.
  Result<> remove_auto_save() const;

  // These three take an id that passed `validate_draft_id`.
  [[nodiscard]] bool has_attachment(std::string_view id) const;
  [[nodiscard]] Result<std::string> read_attachment(std::string_view id) const;
  Result<> write_attachment(std::string_view id, std::string_view bytes) const;

  /// Deletes the attachment files that neither save lists; none if a save cannot be read.
  void clean_draft_attachments() const;
  /// Succeeds when the folder does not exist.
  Result<> remove() const;

 private:
  DraftFolder(std::filesystem::path path, Journal& journal) : path_(std::move(path)), journal_(&journal) {}

  [[nodiscard]] std::filesystem::path save_path(DraftKind kind) const;
  [[nodiscard]] std::filesystem::path attachment_path(std::string_view id) const;
  Result<> write_draft_file(const std::filesystem::path& target, std::string_view bytes) const;
  [[nodiscard]] std::unexpected<EngineError> failed(std::string_view context, std::error_code cause) const;

  std::filesystem::path path_;
  Journal* journal_;
};

}  // namespace velmor
