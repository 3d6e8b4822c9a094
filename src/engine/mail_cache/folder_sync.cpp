/*
 * Brings the cache of a folder up to the server's state and downloads the summaries that it lacks.
 * Each refresh or download starts with refresh_folder_index, which reconciles the rows and lists
 * the UIDs without one, newest first. The two downloads then fetch these in batches and file them.
 * A history download can be stopped between batches, through a stop source found by the job's
 * name.
 */
#include "engine/mail_cache/folder_sync.hpp"

#include <algorithm>
#include <ranges>
#include <set>
#include <utility>

#include "engine/imap/summary_sync.hpp"

namespace velmor {

Result<> FolderSync::download_latest(const FolderKey& key, std::uint32_t limit) {
  // A limit of 0 still asks for the newest message.
  VELMOR_TRY(const auto refresh, refresh_folder_index(key, {.latest = std::max(limit, 1U), .since = std::nullopt}));
  for (const UidSpan batch : uid_batches(refresh.uids)) {
    VELMOR_TRY(const bool filed, fetch_summary_batch(key, refresh.uid_validity, batch));
    // Ends the download without an error, and what was filed before is still saved below.
    if (!filed) break;
  }
  cache_.save_folder_cache(key, Save::Forced);
  return {};
}

Result<HistoryOutcome> FolderSync::download_history(const FolderKey& key,
                                                    std::optional<std::chrono::year_month_day> since,
                                                    const std::string& job, const ProgressHandler& report) {
  // The outcome is held rather than returned at once, so that a failed run also saves the batches
  // it filed and drops its job.
  auto outcome =
      run_history(key, {.latest = std::nullopt, .since = since}, history_cancel_flag(job).get_token(), report);
  cache_.save_folder_cache(key, Save::Forced);
  const std::scoped_lock lock(jobs_lock_);
  history_jobs_.erase(job);
  return outcome;
}

Result<bool> FolderSync::refresh_changed(const FolderKey& key) {
  // With latest at 0 the rows are reconciled, but no UID is listed to fetch.
  VELMOR_TRY(const auto refresh, refresh_folder_index(key, {.latest = 0, .since = std::nullopt}));
  return refresh.changed;
}

void FolderSync::cancel_history(const std::string& job) { history_cancel_flag(job).request_stop(); }

Result<FolderSync::FolderRefresh> FolderSync::refresh_folder_index(const FolderKey& key, const SyncScope& scope) {
  const auto basis = cache_.read(key, [](const FolderCache& folder) {
    FlagSyncBasis known{.uid_validity = folder.uid_validity, .highest_modseq = folder.highest_modseq, .keywords = {}};
    std::set<std::string_view> keywords;
    for (const auto& [uid, row] : folder.messages) keywords.insert(row.keywords.begin(), row.keywords.end());
    known.keywords.assign(keywords.begin(), keywords.end());
    return known;
  });
  // Read before the session is asked for the snapshot, so that reconcile gets the figure from
  // before it.
  const std::uint64_t removals = cache_.removals(key);
  VELMOR_TRY(const auto snapshot, pool_.with_imap_session(key.account_id, [&](ImapSession& session) {
    return imap_sync_flags(session, key.folder, scope.since, basis);
  }));
  const auto in_scope = [&](Uid uid) { return !scope.since || std::ranges::binary_search(snapshot.since, uid); };
  // The UIDs ascend, so the last are the newest: a latest of 50 among 3000 takes the 50 highest.
  // The minimum matters, since a span cannot give more than it holds.
  const auto newest =
      UidSpan(snapshot.uids).last(std::min(scope.latest.value_or(snapshot.uids.size()), snapshot.uids.size()));

  FolderRefresh refresh{
      .uid_validity = snapshot.uid_validity, .uids = {}, .changed = cache_.reconcile(key, snapshot, removals)};
  // Comes after reconcile, so that rows dropped there count as missing.
  cache_.read(key, [&](const FolderCache& folder) {
    for (const Uid uid : std::views::reverse(newest)) {
      if (in_scope(uid) && !folder.messages.contains(uid)) refresh.uids.push_back(uid);
    }
    return 0;
  });
  cache_.save_folder_cache(key, Save::Throttled);
  return refresh;
}

Result<bool> FolderSync::fetch_summary_batch(const FolderKey& key, std::uint32_t uid_validity, UidSpan uids) {
  VELMOR_TRY(auto summaries, pool_.with_imap_session(key.account_id, [&](ImapSession& session) {
    return imap_fetch_summaries(session, key.folder, uid_validity, uids);
  }));
  // Gives false, not an error, when there are no summaries to file or the cache does not take
  // them.
  return summaries && cache_.file_summaries(key, uid_validity, *std::move(summaries));
}

Result<HistoryOutcome> FolderSync::run_history(const FolderKey& key, const SyncScope& scope,
                                               const std::stop_token& cancel, const ProgressHandler& report) {
  VELMOR_TRY(const auto refresh, refresh_folder_index(key, scope));
  std::size_t done = 0;
  const auto progress = [&] {
    return cache_.read(key, [&](const FolderCache& folder) {
      return HistoryProgress{key.folder, done, refresh.uids.size(), folder.messages.size(), folder.present};
    });
  };

  report(progress());
  for (const UidSpan batch : uid_batches(refresh.uids)) {
    // A stop lets the batch under way finish and be filed.
    if (cancel.stop_requested()) break;
    VELMOR_TRY(const bool filed, fetch_summary_batch(key, refresh.uid_validity, batch));
    if (!filed) break;
    done += batch.size();
    cache_.save_folder_cache(key, Save::Throttled);
    report(progress());
  }

  const auto last = progress();
  // The total is the size of the refresh's list: 450 UIDs stopped after two batches give 400
  // fetched and 50 remaining.
  return HistoryOutcome{.fetched = done,
                        .remaining = last.total - done,
                        .cancelled = cancel.stop_requested(),
                        .known = last.known,
                        .present = last.present};
}

std::stop_source FolderSync::history_cancel_flag(const std::string& job) {
  const std::scoped_lock lock(jobs_lock_);
  // The copy shares its stop state with the entry. Whichever of the download and the cancel comes
  // first makes the entry, so that an early cancel is still seen.
  return history_jobs_[job];
}

}  // namespace velmor
