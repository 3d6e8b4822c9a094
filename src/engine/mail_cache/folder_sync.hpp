#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "base/json.hpp"
#include "base/result.hpp"
#include "engine/imap/session_pool.hpp"
#include "engine/mail_cache/mail_cache.hpp"

namespace velmor {

struct HistoryProgress {
  std::string folder;
  /// Messages asked for so far, out of `total`.
  std::size_t done = 0;
  std::size_t total = 0;
  /// Rows in the cache, and messages on the server.
  std::size_t known = 0;
  std::size_t present = 0;

  static void fields(auto& self, auto&& field) {
    field("folder", self.folder);
    field("done", self.done);
    field("total", self.total);
    field("known", self.known);
    field("present", self.present);
  }
};

struct HistoryOutcome {
  std::size_t fetched = 0;
  std::size_t remaining = 0;
  bool cancelled = false;
  std::size_t known = 0;
  std::size_t present = 0;

  static void fields(auto& self, auto&& field) {
    field("fetched", self.fetched);
    field("remaining", self.remaining);
    field("cancelled", self.cancelled);
    field("known", self.known);
    field("present", self.present);
  }
};

/// Brings the cache of a folder up to date: one snapshot of its flags, then the missing summaries in batches, newest
/// first. The account's session is taken for one batch at a time, so that other work runs in between.
class FolderSync {
 public:
  using ProgressHandler = std::function<void(const HistoryProgress&)>;

  FolderSync(SessionPool& pool, MailCache& cache) : pool_(pool), cache_(cache) {}

  /// Downloads what is missing of the `limit` newest messages.
  Result<> download_latest(const FolderKey& key, std::uint32_t limit);

  /// Downloads all that is missing, or all since a date. A cancellation, or a reset of the folder on the server, ends
  /// it early without failure.
  Result<HistoryOutcome> download_history(const FolderKey& key, std::optional<std::chrono::year_month_day> since,
                                          const std::string& job, const ProgressHandler& report);

  /// Takes a snapshot of the folder's flags into its cache, and tells whether the server's folder differed from it:
  /// its count, its messages or their marks. Downloads nothing.
  Result<bool> refresh_changed(const FolderKey& key);

  /// Stops the job before its next batch, even if it has not started yet. Never waits.
  void cancel_history(const std::string& job);

 private:
  /// Which messages a refresh queues: those among the `latest` newest that arrived on or after `since`.
  struct SyncScope {
    std::optional<std::size_t> latest;
    std::optional<std::chrono::year_month_day> since;
  };

  struct FolderRefresh {
    std::uint32_t uid_validity = 0;
    /// Still to download, newest first.
    UidList uids;
    /// The cache differed from the server.
    bool changed = false;
  };

  Result<FolderRefresh> refresh_folder_index(const FolderKey& key, const SyncScope& scope);
  /// False when the download must end because the folder is no longer the one that was refreshed.
  Result<bool> fetch_summary_batch(const FolderKey& key, std::uint32_t uid_validity, UidSpan uids);
  Result<HistoryOutcome> run_history(const FolderKey& key, const SyncScope& scope, const std::stop_token& cancel,
                                     const ProgressHandler& report);
  std::stop_source history_cancel_flag(const std::string& job);

  SessionPool& pool_;
  MailCache& cache_;
  std::mutex jobs_lock_;
  std::map<std::string, std::stop_source> history_jobs_;
};

}  // namespace velmor
