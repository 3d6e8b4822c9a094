#include "engine/mail_cache/folder_cache.hpp"

#include <algorithm>
#include <compare>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "base/json_split.hpp"

namespace velmor {
namespace {

// Spares the copies of a growing text. Pages that stay unused cost nothing.
constexpr std::size_t kAmpleRowSize = 640;

struct StoredCache {
  std::optional<std::uint32_t> uid_validity;
  std::uint32_t present = 0;
  SummaryList messages;

  static void fields(auto& self, auto&& field) {
    field("uidValidity", self.uid_validity);
    field("present", self.present, json::Presence::Defaulted);
    field("messages", self.messages, json::Presence::Defaulted);
  }
};

Result<FolderCache, json::Error> read_folder_cache(std::string_view content) {
  const auto split = json::split_array_member(content, "messages");
  VELMOR_TRY(auto stored, json::parse<StoredCache>(split.rest));
  FolderCache cache{.uid_validity = stored.uid_validity, .present = stored.present, .messages = {}};
  cache.file(std::move(stored.messages));
  for (const std::string_view run : split.runs) {
    VELMOR_TRY(auto rows, json::parse<SummaryList>(fmt::format("[{}]", run)));
    cache.file(std::move(rows));
  }
  return cache;
}

struct JournalLine {
  std::uint32_t uid_validity = 0;
  UidList uids;
  std::optional<MailFlag> flag;
  std::optional<std::string> keyword;
  bool value = true;
  /// With `present`, in place of a mark: the messages left the folder.
  bool removed = false;
  std::optional<std::uint32_t> present;

  static void fields(auto& self, auto&& field) {
    field("uidValidity", self.uid_validity);
    field("uids", self.uids);
    field("flag", self.flag, json::Presence::OmittedWhenEmpty);
    field("keyword", self.keyword, json::Presence::OmittedWhenEmpty);
    field("value", self.value);
    field("removed", self.removed, json::Presence::OmittedWhenEmpty);
    field("present", self.present, json::Presence::OmittedWhenEmpty);
  }

  [[nodiscard]] std::optional<JournalChange> change() const {
    const int kinds = (flag ? 1 : 0) + (keyword ? 1 : 0) + (removed ? 1 : 0);
    if (kinds != 1 || removed != present.has_value()) return std::nullopt;
    if (flag) return FlagChange{.flag = *flag, .value = value};
    if (keyword) return KeywordChange{.keyword = *keyword, .value = value};
    return Removal{.present = *present};
  }
};

/// A row behind its sort key, which spares the sort a visit to the row.
using DatedRow = std::pair<std::string_view, const MessageSummary*>;

std::vector<DatedRow> rows_by_date(const FolderCache& cache) {
  const auto before = [](const DatedRow& left, const DatedRow& right) {
    const auto order = left.first <=> right.first;
    return std::is_eq(order) ? left.second->uid < right.second->uid : std::is_gt(order);
  };
  // Messages mostly arrive in the order of their dates, so that the rows read from the highest UID are often sorted
  // already: one look at each pair of neighbours then spares the sort.
  std::vector<DatedRow> rows;
  rows.reserve(cache.messages.size());
  for (const auto& [uid, row] : cache.messages | std::views::reverse) rows.emplace_back(row.date, &row);
  if (!std::ranges::is_sorted(rows, before)) std::ranges::sort(rows, before);
  return rows;
}

}  // namespace

bool FolderCache::reconcile(const FlagSync& snapshot) {
  const auto present_now = static_cast<std::uint32_t>(snapshot.uids.size());
  if (uid_validity != snapshot.uid_validity) {
    messages.clear();
    uid_next.reset();
  }
  // A message above all that the cache has seen came since, whether or not the cache has rows that far.
  const Uid seen_below = uid_next.value_or(messages.empty() ? Uid{0} : messages.rbegin()->first + 1);
  const Uid server_below = snapshot.uids.empty() ? Uid{0} : snapshot.uids.back() + 1;
  bool changed = uid_validity != snapshot.uid_validity || present != present_now || server_below > seen_below ||
                 (uid_next && snapshot.uid_next && *uid_next != *snapshot.uid_next);
  uid_validity = snapshot.uid_validity;
  present = present_now;
  uid_next = snapshot.uid_next.value_or(std::max(seen_below, server_below));
  changed |= std::erase_if(messages,
                           [&](const auto& row) { return !std::ranges::binary_search(snapshot.uids, row.first); }) != 0;
  for (auto& [uid, row] : messages) {
    MessageFlags& flags = row;
    if (const auto found = snapshot.flags.find(uid); found != snapshot.flags.end()) {
      changed |= flags != found->second;
      flags = found->second;
    } else if (snapshot.unseen) {
      const bool seen = !std::ranges::binary_search(*snapshot.unseen, uid);
      changed |= flags.seen != seen;
      flags.seen = seen;
    }
  }
  return changed;
}

void FolderCache::file(SummaryList summaries) {
  for (MessageSummary& summary : summaries) {
    messages.insert_or_assign(messages.end(), Uid{summary.uid}, std::move(summary));
  }
}

std::string journal_line(std::uint32_t uid_validity, UidSpan uids, const JournalChange& change) {
  JournalLine line{.uid_validity = uid_validity, .uids = UidList(uids.begin(), uids.end())};
  std::visit(
      [&]<typename Change>(const Change& each) {
        if constexpr (std::is_same_v<Change, FlagChange>) {
          line.flag = each.flag;
          line.value = each.value;
        } else if constexpr (std::is_same_v<Change, KeywordChange>) {
          line.keyword = each.keyword;
          line.value = each.value;
        } else {
          line.removed = true;
          line.present = each.present;
        }
      },
      change);
  json::Writer out;
  write_json(out, line);
  return std::move(out).take() + '\n';
}

std::size_t replay_journal(FolderCache& cache, std::string_view journal) {
  std::size_t read = 0;
  while (read < journal.size()) {
    const auto end = journal.find('\n', read);
    if (end == std::string_view::npos) break;
    const auto line = json::parse<JournalLine>(journal.substr(read, end - read));
    const auto change = line ? line->change() : std::nullopt;
    if (!change) break;
    if (cache.uid_validity == line->uid_validity) cache.apply(line->uids, *change);
    read = end + 1;
  }
  return read;
}

FolderCache parse_folder_cache(std::string_view content) { return read_folder_cache(content).value_or(FolderCache{}); }

std::string serialize_folder_cache(const FolderCache& cache) {
  json::Writer out;
  out.reserve(cache.messages.size() * kAmpleRowSize);
  out.begin_object();
  out.member("uidValidity", cache.uid_validity);
  out.member("present", cache.present);
  out.key("messages");
  out.begin_array();
  for (const auto& [uid, row] : cache.messages) write_json(out, row);
  out.end_array();
  out.end_object();
  return std::move(out).take();
}

json::Text cached_folder_view(const FolderCache& cache) {
  const std::size_t known = cache.messages.size();
  json::Writer out;
  out.reserve(known * kAmpleRowSize);
  out.begin_object();
  out.member("uidValidity", cache.uid_validity);
  out.member("total", std::max<std::size_t>(cache.present, known));
  out.key("messages");
  out.begin_array();
  for (const auto& [date, row] : rows_by_date(cache)) write_json(out, *row);
  out.end_array();
  out.member("known", known);
  out.member("complete", known >= cache.present);
  out.end_object();
  return {std::move(out).take()};
}

}  // namespace velmor
