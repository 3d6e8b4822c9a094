/*
 * Creates, renames, deletes and counts folders over IMAP, and turns a server's refusal into a
 * French message. Each entry point opens one timed step and runs its commands in it, stopping at
 * the first error that matters. The subscription is updated last, once the change itself has
 * succeeded. Refusals of the main command go through `or_refusal_to` to `classify_folder_refusal`,
 * while other errors get the engine's general mapping.
 */
#include "engine/folders/folder_steps.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/errors.hpp"
#include "engine/folders/folder_names.hpp"
#include "engine/imap/step.hpp"

namespace velmor {
namespace {

constexpr std::size_t kMaxRefusalLength = 160;

/// Few servers give a response code, so their English is read too.
std::string refusal_message(std::string_view server_text, std::string_view verb, std::string_view folder) {
  const auto text = to_lower(server_text);
  const auto says = [&](std::initializer_list<std::string_view> phrases) {
    return std::ranges::any_of(phrases, [&](std::string_view phrase) { return text.contains(phrase); });
  };
  // The order of these tests decides the message. "Mailbox not exists" contains "exists" but also
  // "not exist", so it falls through to the missing-folder case below. A text with both
  // "permission" and "no such" is reported as a matter of rights.
  if (says({"alreadyexists", "already exists"}) || (says({"exists"}) && !says({"not exist"}))) {
    return folder_exists().message;
  }
  if (says({"noperm", "permission", "denied", "not allowed", "forbidden"})) {
    return fmt::format("Le serveur ne vous autorise pas à {} {} : vos droits sur ce compte ne le permettent pas.", verb,
                       folder);
  }
  if (says({"nonexistent", "not exist", "no such"})) return folder_missing().message;
  // No known phrase matched, so the server's own words are shown, cleaned and cut to the limit.
  const auto shown = sanitize_server_text(imap::human_text(server_text), kMaxRefusalLength);
  return fmt::format("Le serveur a refusé de {} {} ({}).", verb, folder, trim(shown));
}

template <typename T>
Result<T> or_refusal_to(std::string_view verb, ImapResult<T> outcome, std::string_view folder = "ce dossier") {
  return map_error(std::move(outcome),
                   [&](const ImapError& error) { return classify_folder_refusal(error, verb, folder); });
}

/// Subscriptions only serve other mail programs: the change stands without them, unless the step has run out of time.
Result<> update_subscription(const ImapStep& step, std::string_view command, std::string_view path) {
  // An error other than a timeout is dropped here, so the caller still reports success.
  auto outcome = or_engine_error(step.run(command, {path}));
  if (!outcome && outcome.error().code == "timeout") return outcome;
  return {};
}

/// Some servers will not rename or delete the folder that is open.
Result<> imap_leave_folder(const ImapStep& step) {
  // Selecting another mailbox closes the current one, and EXAMINE does so read-only, leaving INBOX
  // unchanged.
  VELMOR_CHECK(or_engine_error(step.examine("INBOX")));
  return {};
}

Result<std::uint32_t> count_messages(const ImapStep& step, std::string_view path) {
  VELMOR_TRY(const auto folder, or_refusal_to("lire", step.examine(path)));
  // A reply without UIDVALIDITY is an error, so its count is never used.
  if (!folder.uid_validity) return fail(protocol_error());
  return folder.exists;
}

Result<> ensure_count_confirmed(const ImapStep& step, std::string_view path, std::uint32_t confirmed) {
  // Only an exact match passes: with 12 confirmed, both 13 and 11 stop the deletion.
  VELMOR_TRY(const auto count, count_messages(step, path));
  // Mail may have arrived since the user confirmed.
  if (count == confirmed) return {};
  return fail("folder_changed", fmt::format("Ce dossier contient maintenant {} message(s), et non {} : rien n’a été "
                                            "supprimé. Vérifiez son contenu, puis recommencez.",
                                            count, confirmed));
}

}  // namespace

Result<> imap_create_folder(ImapSession& session, std::string_view path) {
  const auto step = with_imap_timeout(session);
  VELMOR_CHECK(or_refusal_to("créer", step.run("CREATE", {path})));
  return update_subscription(step, "SUBSCRIBE", path);
}

Result<> imap_create_special_folder(ImapSession& session, std::string_view path, std::string_view attribute,
                                    std::string_view label) {
  const auto step = with_imap_timeout(session);
  VELMOR_TRY(const auto capabilities, or_engine_error(step.capability()));
  const auto folder = fmt::format("le dossier « {} »", label);
  if (capability_has(capabilities, "CREATE-SPECIAL-USE")) {
    // The USE list has to follow the name unquoted, so the whole command is formatted here and the
    // path must be quoted first. A path that cannot be quoted fails before CREATE is sent.
    VELMOR_TRY(const auto mailbox, or_engine_error(quote_imap_string(path)));
    VELMOR_CHECK(or_refusal_to("créer", step.run(fmt::format("CREATE {} (USE ({}))", mailbox, attribute)), folder));
  } else {
    // Without the capability the folder is created plain, and `attribute` is not sent.
    VELMOR_CHECK(or_refusal_to("créer", step.run("CREATE", {path}), folder));
  }
  return update_subscription(step, "SUBSCRIBE", path);
}

Result<> imap_rename_folder(ImapSession& session, std::string_view old_path, std::string_view new_path) {
  const auto step = with_imap_timeout(session);
  VELMOR_CHECK(imap_leave_folder(step));
  VELMOR_CHECK(or_refusal_to("renommer", step.run("RENAME", {old_path, new_path})));
  // By now the rename is done: a timeout from here on is returned as an error although the folder
  // already has its new name.
  VELMOR_CHECK(update_subscription(step, "UNSUBSCRIBE", old_path));
  return update_subscription(step, "SUBSCRIBE", new_path);
}

Result<> imap_delete_folder(ImapSession& session, const MailFolder& folder, std::uint32_t confirmed) {
  const auto step = with_imap_timeout(session);
  // A folder that cannot be selected cannot be examined for a count, so `confirmed` is ignored for
  // it.
  if (folder.selectable) VELMOR_CHECK(ensure_count_confirmed(step, folder.path, confirmed));
  // This must come after the count, which has just opened the very folder to be deleted.
  VELMOR_CHECK(imap_leave_folder(step));
  VELMOR_CHECK(or_refusal_to("supprimer", step.run("DELETE", {folder.path})));
  return update_subscription(step, "UNSUBSCRIBE", folder.path);
}

Result<std::uint32_t> imap_count_messages(ImapSession& session, std::string_view path) {
  return count_messages(with_imap_timeout(session), path);
}

EngineError classify_folder_refusal(const ImapError& error, std::string_view verb, std::string_view folder) {
  const auto* refusal = std::get_if<ImapRefusal>(&error);
  // Only a refusal carries server text to interpret; for the rest, `verb` and `folder` go unused.
  if (refusal == nullptr) return map_imap_error(error);
  return {"server_refused", refusal_message(refusal->text, verb, folder)};
}

}  // namespace velmor
