#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "base/time.hpp"
#include "engine/drafts/draft_document.hpp"
#include "engine/drafts/draft_folder.hpp"
#include "engine/drafts/open_draft_registry.hpp"
#include "engine/events.hpp"
#include "engine/journal.hpp"

namespace velmor {

constexpr std::size_t kMaxDraftAttachmentBytes = 41'943'040;

struct DraftLoadResult {
  DraftDocument document;
  /// It comes from the automatic save, which holds what the user never saved.
  bool recovered = false;

  static void fields(auto& self, auto&& field) {
    field("document", self.document);
    field("recovered", self.recovered);
  }
};

struct DraftSaveResult {
  std::string saved_at;

  static void fields(auto& self, auto&& field) { field("savedAt", self.saved_at); }
};

struct DraftSummary {
  std::string id;
  std::string account_id;
  std::string mode;
  std::string subject;
  std::vector<std::string> to;
  std::vector<std::string> to_groups;
  std::optional<std::string> updated_at;
  std::size_t attachments = 0;
  bool recovered = false;

  static void fields(auto& self, auto&& field) {
    field("id", self.id);
    field("accountId", self.account_id);
    field("mode", self.mode);
    field("subject", self.subject);
    field("to", self.to);
    field("toGroups", self.to_groups);
    field("updatedAt", self.updated_at);
    field("attachments", self.attachments);
    field("recovered", self.recovered);
  }
};

/// The drafts on disk, and the windows that edit them. Changes run one at a time under the drafts lock; reads take
/// none. "drafts-changed" is emitted, outside that lock, whenever `list` may answer differently.
class DraftStore {
 public:
  DraftStore(const std::filesystem::path& data_root, Journal& journal, const Events& events, const Clocks& clocks)
      : root_(data_root / "drafts"), journal_(journal), events_(events), clocks_(clocks) {}

  /// The readable drafts that no window holds, newest first.
  [[nodiscard]] Result<std::vector<DraftSummary>> list() const;

  // These two claim the draft for the window first, and the claim stays even if they fail.
  Result<DraftLoadResult> load(std::string_view id, std::string_view window);
  /// An explicit save also drops the automatic one, and the attachment files that it does not list.
  Result<DraftSaveResult> save(DraftDocument document, DraftKind kind, std::string_view window);

  /// Goes back to the explicit save; without one, deletes the draft.
  Result<> discard(std::string_view id);
  Result<> remove(std::string_view id);

  /// The file belongs to no draft until a save lists it. `data` and the answer of `get_attachment` are base64.
  Result<DraftAttachmentRef> put_attachment(std::string_view draft_id, std::string name, std::string mime_type,
                                            std::string_view data);
  [[nodiscard]] Result<std::string> get_attachment(std::string_view draft_id, std::string_view attachment_id) const;

  /// Frees the drafts of a window that was destroyed.
  void release_window(std::string_view window);

 private:
  [[nodiscard]] Result<DraftFolder> folder_of(std::string_view id) const;
  [[nodiscard]] Result<DraftLoadResult> load_draft(std::string_view id) const;
  void notify_drafts_changed() const;

  const std::filesystem::path root_;
  Journal& journal_;
  const Events& events_;
  const Clocks& clocks_;
  OpenDraftRegistry open_drafts_;
  std::mutex drafts_lock_;
};

}  // namespace velmor
