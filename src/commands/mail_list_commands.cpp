/*
 * Gives the page the messages of a folder, either from the cache alone or after a download, and
 * fetches older ones as a job that can be cancelled. Downloads go through the folder sync, and the
 * views are then read from the mail cache, keyed by account and folder.
 */
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/calendar_date.hpp"
#include "commands/areas.hpp"
#include "engine/engine.hpp"
#include "engine/errors.hpp"

namespace velmor {
namespace {

Result<std::chrono::year_month_day> parse_since(std::string_view text) {
  if (const auto date = parse_calendar_date(text)) return *date;
  return fail(invalid_configuration("Date invalide."));
}

// The download must come first, as the answer is read from the cache and not from the download
// itself. If it fails, its error is returned and the cache is not read.
Result<json::Text> mail_messages(const Call& call, const std::string& account_id, const std::string& folder,
                                 std::uint32_t limit) {
  const FolderKey key{account_id, folder};
  VELMOR_CHECK(call.engine.folder_sync.download_latest(key, limit));
  return call.engine.mail_cache.read(key, cached_folder_view);
}

json::Text mail_cached(const Call& call, const std::string& account_id, const std::string& folder) {
  return call.engine.mail_cache.read({account_id, folder}, [](const FolderCache& cache) {
    // A cache without a UID validity is answered with JSON `null`, so the page can tell it from a
    // folder with no messages.
    return cache.uid_validity ? cached_folder_view(cache) : json::Text{"null"};
  });
}

Result<HistoryOutcome> mail_history(const Call& call, const std::string& account_id, const std::string& folder,
                                    std::optional<std::string_view> since_text, const std::string& job,
                                    const ProgressChannel& on_progress) {
  // Without `since` this stays empty and is passed on so; a date that can't be parsed ends the
  // command before any download.
  std::optional<std::chrono::year_month_day> since;
  if (since_text) {
    VELMOR_TRY(since, parse_since(*since_text));
  }
  return call.engine.folder_sync.download_history({account_id, folder}, since, job,
                                                  [&](const HistoryProgress& progress) { on_progress.send(progress); });
}

void mail_history_cancel(const Call& call, const std::string& job) { call.engine.folder_sync.cancel_history(job); }

}  // namespace

void add_mail_list_commands(CommandTable& table) {
  table.add("mail_messages", Mode::Async, mail_messages, "accountId", "folder", "limit");
  table.add("mail_cached", Mode::Async, mail_cached, "accountId", "folder");
  table.add("mail_history", Mode::Async, mail_history, "accountId", "folder", "since", "job", "onProgress");
  // Synchronous, so that it runs at once while the history is still loading in its task. The
  // caller gives the same `job` text to both.
  table.add("mail_history_cancel", Mode::Sync, mail_history_cancel, "job");
}

}  // namespace velmor
