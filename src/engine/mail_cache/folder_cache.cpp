#include "engine/mail_cache/folder_cache.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace velmor {
namespace {

// Spares the copies of a growing text. Pages that stay unused cost nothing.
constexpr std::size_t kAmpleRowSize = 640;

/// The file holds the rows as an array, which is read straight into the tree.
struct StoredRows {
  std::map<Uid, MessageSummary> by_uid;
};

json::Status read_json(json::Value value, StoredRows& rows) {
  if (value.kind() != json::Kind::Array) return fail(json::invalid_type(value, "a sequence"));
  for (const json::Value item : value.items()) {
    VELMOR_TRY(auto row, json::read<MessageSummary>(item));
    rows.by_uid.insert_or_assign(rows.by_uid.end(), Uid{row.uid}, std::move(row));
  }
  return {};
}

struct StoredCache {
  std::optional<std::uint32_t> uid_validity;
  std::uint32_t present = 0;
  StoredRows messages;

  static void fields(auto& self, auto&& field) {
    field("uidValidity", self.uid_validity);
    field("present", self.present, json::Presence::Defaulted);
    field("messages", self.messages, json::Presence::Defaulted);
  }
};

/// A row behind its sort key, which spares the sort a visit to the row.
using DatedRow = std::pair<std::string_view, const MessageSummary*>;

std::vector<DatedRow> rows_by_date(const FolderCache& cache) {
  std::vector<DatedRow> rows;
  rows.reserve(cache.messages.size());
  for (const auto& [uid, row] : cache.messages) rows.emplace_back(row.date, &row);
  std::ranges::stable_sort(rows, std::ranges::greater(), &DatedRow::first);
  return rows;
}

}  // namespace

void FolderCache::reconcile(const FlagSync& snapshot) {
  if (uid_validity != snapshot.uid_validity) messages.clear();
  uid_validity = snapshot.uid_validity;
  present = static_cast<std::uint32_t>(snapshot.uids.size());
  std::erase_if(messages, [&](const auto& row) { return !std::ranges::binary_search(snapshot.uids, row.first); });
  for (auto& [uid, row] : messages) {
    if (const auto flags = snapshot.flags.find(uid); flags != snapshot.flags.end()) {
      static_cast<MessageFlags&>(row) = flags->second;
    } else if (snapshot.unseen) {
      row.seen = !std::ranges::binary_search(*snapshot.unseen, uid);
    }
  }
}

void FolderCache::file(SummaryList summaries) {
  for (MessageSummary& summary : summaries) messages.insert_or_assign(Uid{summary.uid}, std::move(summary));
}

void FolderCache::remove(UidSpan uids) {
  for (const Uid uid : uids) messages.erase(uid);
  present -= static_cast<std::uint32_t>(std::min<std::size_t>(present, uids.size()));
}

FolderCache parse_folder_cache(std::string_view content) {
  auto stored = json::parse<StoredCache>(content);
  if (!stored) return {};
  return {stored->uid_validity, stored->present, std::move(stored->messages.by_uid)};
}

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
