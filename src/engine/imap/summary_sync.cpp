/*
 * Reads a folder's state and its message summaries for the cache. A sync opens the folder
 * read-only and picks a strategy by size: up to 5,000 messages it fetches the flags of them all,
 * beyond that it combines searches with the flags of a recent window. In a large folder, a MODSEQ
 * from the server limits the flag reading to what changed, and without one searches stand in. All
 * commands of one sync share a single step and thus one deadline.
 */
#include "engine/imap/summary_sync.hpp"

#include <utility>

#include <fmt/format.h>

#include "engine/imap/imap_date.hpp"

namespace velmor {
namespace {

constexpr std::uint32_t kLargeFolderSize = 5000;
// Must stay below kLargeFolderSize, or the unsigned subtraction in read_large_folder could wrap
// round.
constexpr std::uint32_t kFlagWindow = 2000;

void keep_flags(const imap::FetchResponse& response, FlagSync& snapshot) {
  // A server may volunteer a FETCH response without a UID, which cannot be assigned to a cached
  // message.
  if (!response.uid || response.has_flag(kDeletedFlag)) return;
  // A later response for the same UID replaces the earlier one, so overlapping reads are harmless.
  snapshot.flags.insert_or_assign(*response.uid, MessageFlags::of(response));
}

ImapResult<> read_flags_from(const ImapStep& step, std::uint32_t first, FlagSync& snapshot) {
  return step.fetch(Numbering::Sequence, fmt::format("{}:*", first), "(UID FLAGS)",
                    [&](const imap::FetchResponse& response) { keep_flags(response, snapshot); });
}

ImapResult<> read_small_folder(const ImapStep& step, const SelectedFolder& opened, FlagSync& snapshot) {
  VELMOR_CHECK(read_flags_from(step, 1, snapshot));
  UidList uids;
  // The UIDs come from the flags just read, so both cover the same messages without a further
  // search. The map has no order, hence the sorting.
  for (const auto& [uid, flags] : snapshot.flags) uids.push_back(uid);
  snapshot.uids = sorted_uids(std::move(uids));
  snapshot.highest_modseq = opened.highest_modseq;
  return {};
}

/// The marks of every message that changed since the cache's MODSEQ, or of every message when the cache has none that
/// holds for this folder: once, after which a refresh asks only for what changed.
ImapResult<> read_changed_flags(const ImapStep& step, const SelectedFolder& opened, const FlagSyncBasis& basis,
                                FlagSync& snapshot) {
  // The caller must have checked that the folder has a MODSEQ.
  const std::uint64_t highest = *opened.highest_modseq;
  // With the same UIDVALIDITY, a cache at 40 and a folder at 50 ask for changes since 40; at 50
  // and 50 nothing is fetched. A cache at 60 is ahead of the folder, so its value is not used and
  // all flags are read.
  const bool holds =
      basis.highest_modseq && basis.uid_validity == opened.uid_validity && *basis.highest_modseq <= highest;
  if (!holds) {
    VELMOR_CHECK(read_flags_from(step, 1, snapshot));
  } else if (*basis.highest_modseq < highest) {
    VELMOR_CHECK(step.fetch(Numbering::Uids, "1:*", fmt::format("(UID FLAGS) (CHANGEDSINCE {})", *basis.highest_modseq),
                            [&](const imap::FetchResponse& response) { keep_flags(response, snapshot); }));
  }
  // The value from the opening, recorded only after the fetch has succeeded. A change made during
  // the fetch has a higher MODSEQ and so is asked for again next time.
  snapshot.highest_modseq = highest;
  return {};
}

/// Where the server counts no MODSEQs, the marks that the program shows are searched for, as the unseen are.
ImapResult<> search_marks(const ImapStep& step, const SelectedFolder& opened, const FlagSyncBasis& basis,
                          FlagSync& snapshot) {
  VELMOR_TRY(snapshot.flagged, step.uid_search("FLAGGED"));
  VELMOR_TRY(snapshot.important, step.uid_search(fmt::format("KEYWORD {}", server_name(MailFlag::Important))));
  // Both lists are needed: the cache may carry a label that the server did not list, and the
  // server may list one new to the cache. The views point into basis and opened, which outlive the
  // loop.
  std::vector<std::string_view> keywords(basis.keywords.begin(), basis.keywords.end());
  keywords.insert(keywords.end(), opened.flags.begin(), opened.flags.end());
  for (const std::string_view keyword : keywords) {
    // Only an atom can stand in the command: the server's own list is outside text.
    if (!is_custom_keyword(keyword) || snapshot.keywords.contains(keyword)) continue;
    // A keyword that no message carries still gets an entry, with an empty list.
    VELMOR_TRY(snapshot.keywords[std::string(keyword)], step.uid_search(fmt::format("KEYWORD {}", keyword)));
  }
  return {};
}

/// Two searches cost far less than the flags of every message.
ImapResult<> read_large_folder(const ImapStep& step, const SelectedFolder& opened, const FlagSyncBasis& basis,
                               FlagSync& snapshot) {
  VELMOR_TRY(snapshot.uids, step.uid_search("UNDELETED"));
  // Sequence numbers run from 1 to exists, the newest last. With 5,001 messages the window starts
  // at 3,002 and holds 2,000.
  VELMOR_CHECK(read_flags_from(step, opened.exists - kFlagWindow + 1, snapshot));
  VELMOR_TRY(snapshot.unseen, step.uid_search("UNSEEN"));
  return opened.highest_modseq ? read_changed_flags(step, opened, basis, snapshot)
                               : search_marks(step, opened, basis, snapshot);
}

}  // namespace

Result<FlagSync> imap_sync_flags(ImapSession& session, std::string_view folder,
                                 std::optional<std::chrono::year_month_day> since, const FlagSyncBasis& basis) {
  const auto step = with_imap_timeout(session);
  VELMOR_TRY(const auto capabilities, or_engine_error(step.session_capabilities()));
  VELMOR_TRY(const auto opened, examine_with_validity(step, folder, capability_has(capabilities, "CONDSTORE")));
  FlagSync snapshot;
  snapshot.uid_validity = opened.uid_validity.value_or(0);
  snapshot.uid_next = opened.uid_next;
  // An empty folder has no sequence number 1 for the range 1:* to start from. The snapshot then
  // holds only its UIDVALIDITY and UIDNEXT.
  if (opened.exists == 0) return snapshot;

  VELMOR_CHECK(or_engine_error(opened.exists > kLargeFolderSize ? read_large_folder(step, opened, basis, snapshot)
                                                                : read_small_folder(step, opened, snapshot)));
  if (since) {
    VELMOR_TRY(snapshot.since, or_engine_error(step.uid_search("SINCE " + search_date_text(*since))));
  }
  return snapshot;
}

Result<std::optional<SummaryList>> imap_fetch_summaries(ImapSession& session, std::string_view folder,
                                                        std::uint32_t uid_validity, UidSpan uids) {
  const auto step = with_imap_timeout(session);
  VELMOR_TRY(const auto opened, or_engine_error(step.examine(folder)));
  // Also true when the server gave no UIDVALIDITY. Checked ahead of the empty set, so a caller
  // without UIDs still learns that the folder's numbering changed.
  if (opened.uid_validity != uid_validity) return std::nullopt;
  // An empty set cannot be written in a command.
  if (uids.empty()) return SummaryList{};
  return fetch_summaries(step, Numbering::Uids, uid_set_text(uids));
}

Result<SummaryList> fetch_summaries(const ImapStep& step, Numbering numbering, std::string_view set) {
  // PEEK fetches the header without setting \Seen.
  constexpr std::string_view kItems = "(UID FLAGS INTERNALDATE RFC822.SIZE BODY.PEEK[HEADER])";
  SummaryList summaries;
  summaries.reserve(kUidBatchSize);
  const auto keep = [&](const imap::FetchResponse& response) {
    // Responses that yield no summary are left out, so the list may be shorter than the set.
    if (auto summary = summary_from_fetch(response)) summaries.push_back(*std::move(summary));
  };
  VELMOR_CHECK(or_engine_error(step.fetch(numbering, set, kItems, keep)));
  return summaries;
}

}  // namespace velmor
