#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/json.hpp"
#include "base/result.hpp"
#include "engine/folders/folder_names.hpp"
#include "engine/folders/mail_folder.hpp"
#include "engine/imap/session.hpp"
#include "engine/imap/uid_set.hpp"

namespace velmor {

/// A destination: {"path": …} or {"role": …}. A role other than archive, junk and trash fails when the move runs.
struct MoveTarget {
  enum class Kind { Path, Role };

  Kind kind = Kind::Path;
  std::string text;

  static MoveTarget path(std::string path) { return {Kind::Path, std::move(path)}; }
  static MoveTarget role(FolderRole role) { return {Kind::Role, std::string(json::name_of(role))}; }

  bool operator==(const MoveTarget&) const = default;
};

json::Status read_json(json::Value value, MoveTarget& target);

/// What the source folder holds once the messages have left it, as a list of it would count.
struct SourceCounts {
  std::uint32_t total = 0;
  std::size_t known = 0;
  bool complete = false;

  static void fields(auto& self, auto&& field) {
    field("total", self.total);
    field("known", self.known);
    field("complete", self.complete);
  }
};

/// Each UID of a move is in exactly one of the three lists, which are ascending.
struct MoveOutcome {
  UidList moved;
  /// Not in the source folder to begin with; also every UID of a move into that folder itself.
  UidList missing;
  /// Still in the source folder, or not dealt with when the move stopped.
  UidList failed;
  /// Why the move stopped part-way.
  std::optional<std::string> error;
  /// The originals are only marked as deleted: an expunge would have taken other messages with them.
  bool pending_expunge = false;
  std::string target_path;
  std::string target_label;
  /// Once the cache has let the messages go, which spares the interface listing the folder again.
  std::optional<SourceCounts> source;

  static void fields(auto& self, auto&& field) {
    field("moved", self.moved);
    field("missing", self.missing);
    field("failed", self.failed);
    field("error", self.error);
    field("pendingExpunge", self.pending_expunge);
    field("targetPath", self.target_path);
    field("targetLabel", self.target_label);
    field("source", self.source);
  }
};

/// Moves messages, given by ascending and distinct UIDs, and checks on the server what became of each. A failure of
/// the first batch is the result; a later one is the outcome's `error`. Never run it twice: a copy may have been made.
/// A row that no mailbox stands behind is refused in the words of `use`.
Result<MoveOutcome> imap_move_messages(ImapSession& session, std::string_view source, UidSpan uids,
                                       const MoveTarget& target, MailboxUse use = MailboxUse::Destination);

}  // namespace velmor
