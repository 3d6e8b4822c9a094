/*
 * Turns typed requests into IMAP commands and gathers the server's answers into plain values. Each
 * method sends one command on the session under the step's shared deadline, then reads until its
 * completion while a handler copies out what it needs, since a response lives only until the
 * handler returns. Capabilities and namespaces are kept in the session, so later steps on the same
 * connection reuse them. A method that gathers values hands them over only once the command has
 * completed with OK.
 */
#include "engine/imap/step.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/errors.hpp"

namespace velmor {
namespace {

void read_response_code(const imap::StatusResponse& response, SelectedFolder& folder) {
  const auto is = [&](std::string_view code) { return equals_ignoring_case(response.code, code); };
  const auto& arguments = response.code_arguments;
  // None when there is no argument or it does not parse as 32 bits, which leaves UIDVALIDITY and
  // UIDNEXT unknown rather than zero.
  const auto number = arguments.empty() ? std::nullopt : parse_integer<std::uint32_t>(arguments.front());
  if (is("READ-ONLY")) folder.read_only = true;
  // From here on only untagged responses count; of a tagged completion, READ-ONLY alone is taken.
  if (!response.tag.empty()) return;
  if (is("UIDVALIDITY")) folder.uid_validity = number;
  if (is("UIDNEXT")) folder.uid_next = number;
  // An empty list still sets the field: the server said that it keeps no flags, which differs from
  // not having said.
  if (is("PERMANENTFLAGS")) folder.permanent_flags.emplace(arguments.begin(), arguments.end());
  if (is("HIGHESTMODSEQ") && !arguments.empty())
    folder.highest_modseq = parse_integer<std::uint64_t>(arguments.front());
}

std::string fetch_command(Numbering numbering, std::string_view set, std::string_view items) {
  return fmt::format("{} {} {}", numbering == Numbering::Uids ? "UID FETCH" : "FETCH", set, items);
}

}  // namespace

bool capability_has(const Capabilities& capabilities, std::string_view name) {
  // The match is exact, case included.
  return std::ranges::find(capabilities, name) != capabilities.end();
}

ImapResult<> ImapStep::run(std::string_view command, std::initializer_list<std::string_view> quoted,
                           const ImapSession::ResponseHandler& handler) const {
  std::string line(command);
  for (const std::string_view argument : quoted) {
    // A refused argument ends the call before anything is sent, so the session stays in step with
    // the server.
    VELMOR_TRY(const auto text, quote_imap_string(argument));
    line += ' ' + text;
  }
  VELMOR_CHECK(session_.send_command(line, deadline_));
  return session_.await_completion(deadline_, handler);
}

ImapResult<Capabilities> ImapStep::capability() const {
  Capabilities capabilities;
  const auto keep = [&](const imap::CapabilityResponse& response) {
    // Appended, so names spread over several responses add up.
    capabilities.insert(capabilities.end(), response.names.begin(), response.names.end());
  };
  VELMOR_CHECK(run("CAPABILITY", {}, imap::on<imap::CapabilityResponse>(keep)));
  return capabilities;
}

ImapResult<Capabilities> ImapStep::session_capabilities() const {
  // A reference into the session: filling it here is what spares later steps the question.
  auto& known = session_.known_capabilities();
  if (known) return *known;
  VELMOR_TRY(known, capability());
  return *known;
}

ImapResult<Namespaces> ImapStep::namespaces() const {
  auto& known = session_.known_namespaces();
  if (known) return *known;
  Namespaces namespaces;
  const auto keep = [&](const imap::NamespaceResponse& response) {
    // Should several responses come, the last one stands whole instead of being mixed with those
    // before.
    namespaces.clear();
    const auto add = [&](NamespaceKind kind, const std::vector<imap::NamespaceEntry>& entries) {
      for (const auto& entry : entries) {
        namespaces.push_back({kind, std::string(entry.prefix),
                              entry.delimiter ? std::optional<std::string>(*entry.delimiter) : std::nullopt});
      }
    };
    add(NamespaceKind::Personal, response.personal);
    add(NamespaceKind::OtherUsers, response.other_users);
    add(NamespaceKind::Shared, response.shared);
  };
  const auto asked = run("NAMESPACE", {}, imap::on<imap::NamespaceResponse>(keep));
  // Only a refusal counts as an answer. Any other failure returns before the session remembers
  // anything, so a later call may ask again.
  if (!asked && !std::holds_alternative<ImapRefusal>(asked.error())) return fail(asked.error());
  // Drops entries that came ahead of the refusal; the empty list is then remembered, so the server
  // is not asked twice.
  if (!asked) namespaces.clear();
  known = namespaces;
  return namespaces;
}

// Sends the command, the quoted path and then the text in after, which must bring its own leading
// space, as " (CONDSTORE)" does. The handler also sees the completion with OK, and that is how a
// READ-ONLY in it reaches the folder.
ImapResult<SelectedFolder> ImapStep::open(std::string_view command, std::string_view path,
                                          std::string_view after) const {
  SelectedFolder folder;
  const auto learn = [&](const imap::Response& response) {
    if (const auto* exists = std::get_if<imap::ExistsResponse>(&response)) folder.exists = exists->count;
    if (const auto* flags = std::get_if<imap::FlagsResponse>(&response))
      folder.flags.assign(flags->flags.begin(), flags->flags.end());
    const auto* status = std::get_if<imap::StatusResponse>(&response);
    if (status != nullptr && status->status == imap::Status::Ok) read_response_code(*status, folder);
  };
  VELMOR_TRY(const auto quoted, quote_imap_string(path));
  VELMOR_CHECK(session_.send_command(fmt::format("{} {}{}", command, quoted, after), deadline_));
  VELMOR_CHECK(session_.await_completion(deadline_, learn));
  return folder;
}

ImapResult<imap::MailboxCounts> ImapStep::inbox_status() const {
  imap::MailboxCounts counts;
  const auto keep = [&](const imap::MailboxStatusResponse& response) {
    // Responses about other mailboxes are passed over. If none names INBOX, the counts keep their
    // initial values and the call still succeeds.
    if (equals_ignoring_case(response.name, "INBOX")) counts = response.counts;
  };
  VELMOR_CHECK(run(R"(STATUS "INBOX" (MESSAGES UIDNEXT UNSEEN))", {}, imap::on<imap::MailboxStatusResponse>(keep)));
  return counts;
}

ImapResult<UidList> ImapStep::uid_search(std::string_view criteria) const {
  UidList uids;
  const auto keep = [&](const imap::SearchResponse& response) {
    // The server may split its result over several responses, so they are joined here and put in
    // order once at the end.
    uids.insert(uids.end(), response.numbers.begin(), response.numbers.end());
  };
  VELMOR_CHECK(run(fmt::format("UID SEARCH {}", criteria), {}, imap::on<imap::SearchResponse>(keep)));
  return sorted_uids(std::move(uids));
}

ImapResult<> ImapStep::fetch(Numbering numbering, std::string_view set, std::string_view items,
                             const FetchHandler& handler) const {
  return run(fetch_command(numbering, set, items), {}, imap::on<imap::FetchResponse>(handler));
}

ImapResult<> ImapStep::download(Numbering numbering, std::string_view set, std::string_view items,
                                const FetchHandler& handler) const {
  // The overall limit starts now, not at the step's creation. With the default limits, 90 seconds
  // of silence or 30 minutes in all end the download; only the sending of the command is bound by
  // the step's deadline.
  const net::Progress progress{.stall = session_.limits().step, .whole = net::deadline_in(session_.limits().download)};
  VELMOR_CHECK(session_.send_command(fetch_command(numbering, set, items), deadline_));
  return session_.await_completion(progress, imap::on<imap::FetchResponse>(handler));
}

ImapResult<> ImapStep::uid_store(UidSpan uids, std::string_view flag, bool value) const {
  // Setting \Seen on the set 4:6 sends UID STORE 4:6 +FLAGS.SILENT (\Seen). SILENT asks the server
  // not to answer with the new flags.
  return run(fmt::format("UID STORE {} {}FLAGS.SILENT ({})", uid_set_text(uids), value ? '+' : '-', flag));
}

Result<SelectedFolder> examine_with_validity(const ImapStep& step, std::string_view path, bool counting_modseqs) {
  auto folder = or_engine_error(counting_modseqs ? step.examine_counting_modseqs(path) : step.examine(path));
  // Without UIDVALIDITY, UIDs cannot be matched with those of an earlier session, so the opening
  // counts as a protocol error.
  if (folder && !folder->uid_validity) return fail(protocol_error());
  return folder;
}

}  // namespace velmor
