#include "engine/folders/message_move.hpp"

#include <algorithm>
#include <array>
#include <iterator>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/errors.hpp"
#include "engine/folders/folder_list.hpp"
#include "engine/folders/folder_names.hpp"
#include "engine/folders/role_folders.hpp"
#include "engine/imap/message_flags.hpp"
#include "engine/imap/response.hpp"
#include "engine/imap/selection.hpp"

namespace velmor {
namespace {

/// In the order of `MoveTarget::Kind`.
constexpr auto kTargetKeys = json::names("path", "role");

constexpr std::size_t kMaxServerText = 200;

/// A missing archive or trash is created: moves run only for accounts that may be changed.
Result<MailFolder> find_by_role(ImapSession& session, FolderList& folders, std::string_view name) {
  constexpr std::array kRoles{FolderRole::Archive, FolderRole::Trash, FolderRole::Junk};
  const auto* role = std::ranges::find(kRoles, name, json::name_of<FolderRole>);
  if (role == kRoles.end()) return fail(invalid_configuration("Destination invalide."));
  // The user asked for a move, not for a folder: when the folder could not be made, say what became of the messages.
  return map_error(imap_role_folder(session, folders, *role), [](EngineError error) {
    if (error.code == "server_refused") error.message += " Aucun message n’a été déplacé.";
    return error;
  });
}

Result<MailFolder> find_destination(ImapSession& session, FolderList& folders, const MoveTarget& target,
                                    MailboxUse use) {
  if (target.kind == MoveTarget::Kind::Role) return find_by_role(session, folders, target.text);
  if (const auto* folder = find_selectable(folders, target.text)) return *folder;
  VELMOR_CHECK(ensure_mailbox(folders, target.text, use));
  return fail(not_found("Dossier de destination"));
}

/// What the server offers for taking messages out of the open folder.
struct MoveMeans {
  bool move = false;
  bool uidplus = false;
  bool deleted_flag = false;
};

Result<MoveMeans> open_source(ImapSession& session, std::string_view source) {
  const auto step = with_imap_timeout(session);
  VELMOR_TRY(const auto capabilities, or_engine_error(step.capability()));
  VELMOR_TRY(const auto folder, imap_select(step, source));
  VELMOR_CHECK(ensure_writable_folder(folder));
  return MoveMeans{.move = capability_has(capabilities, "MOVE"),
                   .uidplus = capability_has(capabilities, "UIDPLUS"),
                   .deleted_flag = permanent_flags_allow(folder, kDeletedFlag)};
}

/// Appends to `target` those of `uids` that are not among `others`. Both are ascending.
void append_difference(UidList& target, UidSpan uids, UidSpan others) {
  std::ranges::set_difference(uids, others, std::back_inserter(target));
}

/// Those of `uids` that are in the open folder and not marked as deleted.
Result<UidList> undeleted_among(const ImapStep& step, UidSpan uids) {
  const auto criteria = fmt::format("UID {} UNDELETED", uid_set_text(uids));
  VELMOR_TRY(const auto found, map_error(step.uid_search(criteria), map_server_refusal));
  UidList undeleted;
  std::ranges::set_intersection(uids, found, std::back_inserter(undeleted));
  return undeleted;
}

/// A refused MOVE or COPY leaves every message where it was (RFC 6851, RFC 3501): the user is told which folder would
/// not take them, in the server's words, and whether anything moved at all.
EngineError refused_transfer(const ImapError& error, std::size_t count, const MoveOutcome& outcome) {
  const auto* refusal = std::get_if<ImapRefusal>(&error);
  if (refusal == nullptr) return map_imap_error(error);
  const std::string said = sanitize_server_text(imap::human_text(refusal->text), kMaxServerText);
  const auto words = trim(said);
  auto message =
      fmt::format("Le serveur a refusé de déplacer {} vers « {} »{}.", count == 1 ? "le message" : "les messages",
                  outcome.target_label, words.empty() ? "" : fmt::format(" ({})", words));
  if (outcome.moved.empty()) message += " Aucun message n’a été déplacé.";
  return {"server_refused", std::move(message)};
}

Result<> run_transfer(const ImapStep& step, std::string_view command, UidSpan uids, const MoveOutcome& outcome) {
  return map_error(step.run(fmt::format("{} {}", command, uid_set_text(uids)), {outcome.target_path}),
                   [&](const ImapError& error) { return refused_transfer(error, uids.size(), outcome); });
}

ImapResult<> store_and_expunge(const ImapStep& step, MoveMeans means, UidSpan uids, MoveOutcome& outcome) {
  const auto set = uid_set_text(uids);
  VELMOR_CHECK(step.uid_store(uids, kDeletedFlag, true));
  if (means.uidplus) return step.run("UID EXPUNGE " + set);

  // A plain EXPUNGE would also destroy what another mail program has marked, and may yet restore.
  VELMOR_TRY(const auto deleted, step.uid_search("DELETED"));
  if (std::ranges::includes(uids, deleted)) return step.run("EXPUNGE");
  outcome.pending_expunge = true;
  return {};
}

Result<> transfer(const ImapStep& step, MoveMeans means, UidSpan uids, MoveOutcome& outcome) {
  if (means.move) return run_transfer(step, "UID MOVE", uids, outcome);
  if (!means.deleted_flag) {
    return fail("folder_read_only",
                "Le serveur ne permet pas de retirer des messages de ce dossier : rien n’a été déplacé.");
  }
  VELMOR_CHECK(run_transfer(step, "UID COPY", uids, outcome));
  return map_error(store_and_expunge(step, means, uids, outcome), map_server_refusal);
}

/// After a failure, only `missing` may hold UIDs of the batch.
Result<> move_batch(const ImapStep& step, MoveMeans means, UidSpan batch, MoveOutcome& outcome) {
  VELMOR_TRY(const auto present, undeleted_among(step, batch));
  append_difference(outcome.missing, batch, present);
  if (present.empty()) return {};

  VELMOR_CHECK(transfer(step, means, present, outcome));
  VELMOR_TRY(const auto stayed, undeleted_among(step, present));
  append_difference(outcome.moved, present, stayed);
  outcome.failed.insert(outcome.failed.end(), stayed.begin(), stayed.end());
  return {};
}

}  // namespace

json::Status read_json(json::Value value, MoveTarget& target) {
  if (value.kind() != json::Kind::Object || value.size() != 1) {
    return fail(json::invalid_value(value, "a map with a single key"));
  }
  const json::Member member = *value.members().begin();
  const auto* key = std::ranges::find(kTargetKeys, member.key);
  if (key == kTargetKeys.end()) return fail(json::unknown_variant(member.key, kTargetKeys));
  target.kind = static_cast<MoveTarget::Kind>(key - kTargetKeys.begin());
  return read_json(member.value, target.text);
}

Result<MoveOutcome> imap_move_messages(ImapSession& session, std::string_view source, UidSpan uids,
                                       const MoveTarget& target, MailboxUse use) {
  VELMOR_TRY(auto folders, imap_list_folders(session));
  VELMOR_TRY(const auto destination, find_destination(session, folders, target, use));
  MoveOutcome outcome;
  outcome.target_path = destination.path;
  outcome.target_label = destination.label;
  if (destination.path == source) {
    outcome.missing.assign(uids.begin(), uids.end());
    return outcome;
  }

  VELMOR_TRY(const auto means, open_source(session, source));
  std::size_t settled = 0;
  for (const UidSpan batch : uid_batches(uids)) {
    if (const auto done = move_batch(with_imap_timeout(session), means, batch, outcome); !done) {
      if (settled == 0) return fail(done.error());
      append_difference(outcome.failed, uids.subspan(settled), outcome.missing);
      outcome.error = done.error().message;
      break;
    }
    settled += batch.size();
  }
  return outcome;
}

}  // namespace velmor
