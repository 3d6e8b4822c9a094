/*
 * Reads message headers and UID marks from a folder opened with EXAMINE, so nothing on the server
 * changes. A caller can take a mark of the folder's highest UID, fetch what arrived above a known
 * UID, or page backwards by sequence number. Each function runs all its commands on one step and
 * so under one time limit.
 */
#include "engine/imap/inbox_reads.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/imap/step.hpp"
#include "engine/imap/summary_sync.hpp"

namespace velmor {
namespace {

ImapResult<Uid> top_uid(const ImapStep& step, const SelectedFolder& folder) {
  // UIDNEXT is one above the highest UID given out: 101 yields 100. The max keeps a value of 0
  // from wrapping around.
  if (folder.uid_next) return std::max(*folder.uid_next, Uid{1}) - 1;
  Uid top = 0;
  if (folder.exists == 0) return top;
  const auto raise = [&](const imap::FetchResponse& response) { top = std::max(top, response.uid.value_or(0)); };
  // UIDs rise with sequence numbers, so the last message has the highest. A response without a UID
  // counts as 0 and cannot lower the result.
  VELMOR_CHECK(step.fetch(Numbering::Sequence, std::to_string(folder.exists), "(UID)", raise));
  return top;
}

ImapResult<UidList> uids_above(const ImapStep& step, Uid last) {
  // At the highest possible UID, adding 1 would wrap to 0 and search the whole folder.
  const Uid first = last == std::numeric_limits<Uid>::max() ? last : last + 1;
  VELMOR_TRY(auto uids, step.uid_search(fmt::format("UID {}:*", first)));
  // "n:*" always includes the last message, even when its UID is below n.
  std::erase_if(uids, [&](Uid uid) { return uid <= last; });
  return uids;
}

}  // namespace

Result<FolderMark> imap_inbox_mark(ImapSession& session, std::string_view folder) {
  const auto step = with_imap_timeout(session);
  VELMOR_TRY(const auto opened, examine_with_validity(step, folder));
  VELMOR_TRY(const Uid top, or_engine_error(top_uid(step, opened)));
  return FolderMark{.uid_validity = opened.uid_validity.value_or(0), .top = top};
}

Result<NewHeaders> imap_fetch_new_headers(ImapSession& session, std::string_view folder, std::size_t limit, Uid last) {
  const auto step = with_imap_timeout(session);
  VELMOR_CHECK(or_engine_error(step.examine(folder)));
  VELMOR_TRY(const auto uids, or_engine_error(uids_above(step, last)));
  // Taking the front of the list as the oldest messages, and back() as the top, relies on the
  // search result being in ascending order.
  const auto batch = UidSpan(uids).first(std::min(limit, uids.size()));
  if (batch.empty()) return NewHeaders{.summaries = {}, .top = last, .more = false};

  VELMOR_TRY(auto summaries, fetch_summaries(step, Numbering::Uids, uid_set_text(batch)));
  std::ranges::sort(summaries, {}, &MessageSummary::uid);
  // The top comes from the UIDs asked for, not the summaries, so a message that vanished meanwhile
  // does not hold back a caller who continues from it.
  return NewHeaders{.summaries = std::move(summaries), .top = batch.back(), .more = batch.size() < uids.size()};
}

Result<HeaderRange> fetch_inbox_header_range(ImapSession& session, std::string_view folder,
                                             std::optional<std::uint32_t> end, std::uint32_t count) {
  const auto step = with_imap_timeout(session);
  VELMOR_TRY(const auto opened, examine_with_validity(step, folder));
  HeaderRange range;
  range.uid_validity = opened.uid_validity.value_or(0);
  range.exists = opened.exists;
  // An end beyond the folder, perhaps because messages were removed, is brought back to the last
  // message.
  const auto last = std::min(end.value_or(opened.exists), opened.exists);
  if (last == 0) return range;

  // With last 120 and count 50 this is 71, hence "71:120". With only 30 messages, min keeps the
  // start at 1 instead of wrapping.
  range.start = last - std::min(count, last) + 1;
  VELMOR_TRY(range.summaries, fetch_summaries(step, Numbering::Sequence, fmt::format("{}:{}", range.start, last)));
  return range;
}

}  // namespace velmor
