#include "engine/imap/summary_sync.hpp"

#include <utility>

#include <fmt/format.h>

#include "engine/imap/imap_date.hpp"

namespace velmor {
namespace {

constexpr std::uint32_t kLargeFolderSize = 5000;
constexpr std::uint32_t kFlagWindow = 2000;

ImapResult<> read_flags_from(const ImapStep& step, std::uint32_t first, FlagSync& snapshot) {
  const auto keep = [&](const imap::FetchResponse& response) {
    if (!response.uid || response.has_flag(kDeletedFlag)) return;
    snapshot.flags.insert_or_assign(*response.uid, MessageFlags::of(response));
  };
  return step.fetch(Numbering::Sequence, fmt::format("{}:*", first), "(UID FLAGS)", keep);
}

ImapResult<> read_small_folder(const ImapStep& step, FlagSync& snapshot) {
  VELMOR_CHECK(read_flags_from(step, 1, snapshot));
  UidList uids;
  for (const auto& [uid, flags] : snapshot.flags) uids.push_back(uid);
  snapshot.uids = sorted_uids(std::move(uids));
  return {};
}

/// Two searches cost far less than the flags of every message.
ImapResult<> read_large_folder(const ImapStep& step, std::uint32_t exists, FlagSync& snapshot) {
  VELMOR_TRY(snapshot.uids, step.uid_search("UNDELETED"));
  VELMOR_CHECK(read_flags_from(step, exists - kFlagWindow + 1, snapshot));
  VELMOR_TRY(snapshot.unseen, step.uid_search("UNSEEN"));
  return {};
}

}  // namespace

Result<FlagSync> imap_sync_flags(ImapSession& session, std::string_view folder,
                                 std::optional<std::chrono::year_month_day> since) {
  const auto step = with_imap_timeout(session);
  VELMOR_TRY(const auto opened, examine_with_validity(step, folder));
  FlagSync snapshot;
  snapshot.uid_validity = opened.uid_validity.value_or(0);
  snapshot.uid_next = opened.uid_next;
  if (opened.exists == 0) return snapshot;

  VELMOR_CHECK(or_engine_error(opened.exists > kLargeFolderSize ? read_large_folder(step, opened.exists, snapshot)
                                                                : read_small_folder(step, snapshot)));
  if (since) {
    VELMOR_TRY(snapshot.since, or_engine_error(step.uid_search("SINCE " + search_date_text(*since))));
  }
  return snapshot;
}

Result<std::optional<SummaryList>> imap_fetch_summaries(ImapSession& session, std::string_view folder,
                                                        std::uint32_t uid_validity, UidSpan uids) {
  const auto step = with_imap_timeout(session);
  VELMOR_TRY(const auto opened, or_engine_error(step.examine(folder)));
  if (opened.uid_validity != uid_validity) return std::nullopt;
  if (uids.empty()) return SummaryList{};
  return fetch_summaries(step, Numbering::Uids, uid_set_text(uids));
}

Result<SummaryList> fetch_summaries(const ImapStep& step, Numbering numbering, std::string_view set) {
  constexpr std::string_view kItems = "(UID FLAGS INTERNALDATE RFC822.SIZE BODY.PEEK[HEADER])";
  SummaryList summaries;
  summaries.reserve(kUidBatchSize);
  const auto keep = [&](const imap::FetchResponse& response) {
    if (auto summary = summary_from_fetch(response)) summaries.push_back(*std::move(summary));
  };
  VELMOR_CHECK(or_engine_error(step.fetch(numbering, set, kItems, keep)));
  return summaries;
}

}  // namespace velmor
