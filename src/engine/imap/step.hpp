#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/imap/session.hpp"
#include "engine/imap/uid_set.hpp"

namespace velmor {

/// What a server says of a folder when it opens it.
struct SelectedFolder {
  std::uint32_t exists = 0;
  std::optional<std::uint32_t> uid_validity;
  std::optional<Uid> uid_next;
  /// None when the server did not say, which means that it stores them all.
  std::optional<std::vector<std::string>> permanent_flags;
  /// Those that the folder knows of, its keywords included, even when it is opened read-only.
  std::vector<std::string> flags;
  bool read_only = false;
  /// Only when the folder was opened counting MODSEQs, and the server keeps them for it.
  std::optional<std::uint64_t> highest_modseq;
};

using Capabilities = std::vector<std::string>;

bool capability_has(const Capabilities& capabilities, std::string_view name);

enum class Numbering { Sequence, Uids };

/// The commands of a session, all under one deadline that runs from the step's creation.
class ImapStep {
 public:
  using FetchHandler = std::function<void(const imap::FetchResponse&)>;

  ImapStep(ImapSession& session, std::chrono::nanoseconds limit)
      : session_(session), deadline_(net::deadline_in(limit)) {}

  /// Sends `command`, which must hold no outside text, followed by each of `quoted` as a quoted string.
  ImapResult<> run(std::string_view command, std::initializer_list<std::string_view> quoted = {},
                   const ImapSession::ResponseHandler& handler = {}) const;

  ImapResult<Capabilities> capability() const;
  /// As `capability`, asking the server on the session's first call only.
  ImapResult<Capabilities> session_capabilities() const;
  /// Asks the server on the session's first call only. A server without NAMESPACE refuses it, which gives none.
  ImapResult<Namespaces> namespaces() const;
  ImapResult<SelectedFolder> select(std::string_view path) const { return open("SELECT", path); }
  ImapResult<SelectedFolder> examine(std::string_view path) const { return open("EXAMINE", path); }
  /// For a server that has CONDSTORE: the answer tells the folder's HIGHESTMODSEQ.
  ImapResult<SelectedFolder> examine_counting_modseqs(std::string_view path) const {
    return open("EXAMINE", path, " (CONDSTORE)");
  }
  ImapResult<imap::MailboxCounts> inbox_status() const;

  /// Ascending, without duplicates.
  ImapResult<UidList> uid_search(std::string_view criteria) const;
  /// Hands over each FETCH response as it arrives, those that the server volunteers included.
  ImapResult<> fetch(Numbering numbering, std::string_view set, std::string_view items,
                     const FetchHandler& handler) const;
  /// As `fetch`, for an answer that brings whole messages: it is timed by its progress, and may outlast the step. It
  /// fails once no byte has come for as long as the step may last, or once the session's limit for a download is
  /// spent.
  ImapResult<> download(Numbering numbering, std::string_view set, std::string_view items,
                        const FetchHandler& handler) const;
  /// Sets or clears one flag, which must be an atom.
  ImapResult<> uid_store(UidSpan uids, std::string_view flag, bool value) const;

 private:
  ImapResult<SelectedFolder> open(std::string_view command, std::string_view path, std::string_view after = {}) const;

  ImapSession& session_;
  net::Deadline deadline_;
};

/// Begins a step under the limit of every ordinary operation.
inline ImapStep with_imap_timeout(ImapSession& session) { return {session, session.limits().step}; }

/// Opens a folder for reading. A server that gives no UIDVALIDITY is at fault, so the result always has one.
Result<SelectedFolder> examine_with_validity(const ImapStep& step, std::string_view path,
                                             bool counting_modseqs = false);

}  // namespace velmor
