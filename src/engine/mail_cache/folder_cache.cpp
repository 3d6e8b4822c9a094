/*
 * Keeps the rows of one folder in step with the server, and turns them into the text of the cache
 * file, of its journal and of the interface's list. A refresh goes through reconcile, which has
 * flag_sync_changes compare the rows with the snapshot and then applies the entries found, in the
 * form that journal_line can write out. Reading back goes the other way: parse_folder_cache gives
 * the state of the file, and replay_journal adds the lines that it lacks. Both ways end in
 * FolderCache::apply, so that a replayed change acts as it did the first time.
 */
#include "engine/mail_cache/folder_cache.hpp"

#include <algorithm>
#include <array>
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

// Holds the file's members while they are parsed. serialize_folder_cache writes the same names by
// hand, so that a name changed here must change there too.
struct StoredCache {
  std::optional<std::uint32_t> uid_validity;
  std::uint32_t present = 0;
  std::optional<std::uint64_t> journalled;
  std::optional<std::uint64_t> highest_modseq;
  SummaryList messages;

  static void fields(auto& self, auto&& field) {
    field("uidValidity", self.uid_validity);
    field("present", self.present, json::Presence::Defaulted);
    field("journalled", self.journalled, json::Presence::Defaulted);
    field("highestModseq", self.highest_modseq, json::Presence::Defaulted);
    field("messages", self.messages, json::Presence::Defaulted);
  }
};

Result<FolderCache, json::Error> read_folder_cache(std::string_view content) {
  // The rows are parsed a run at a time, each moved into the tree before the next is read. An
  // error in the rest or in any run returns before a cache is given, so that no half-read one gets
  // out.
  const auto split = json::split_array_member(content, "messages");
  VELMOR_TRY(auto stored, json::parse<StoredCache>(split.rest));
  FolderCache cache{.uid_validity = stored.uid_validity,
                    .present = stored.present,
                    .messages = {},
                    .uid_next = std::nullopt,
                    .highest_modseq = stored.highest_modseq,
                    .last_line = stored.journalled};
  cache.file(std::move(stored.messages));
  for (const std::string_view run : split.runs) {
    // A run lacks the brackets that make it an array to the parser.
    VELMOR_TRY(auto rows, json::parse<SummaryList>(fmt::format("[{}]", run)));
    cache.file(std::move(rows));
  }
  return cache;
}

// One line as it is read or written. The kind of change shows only in which optional members are
// set, and change() turns them back into the variant.
struct JournalLine {
  std::uint32_t uid_validity = 0;
  /// None in a journal written before lines were numbered.
  std::optional<std::uint64_t> line;
  UidList uids;
  std::optional<MailFlag> flag;
  std::optional<std::string> keyword;
  bool value = true;
  /// With `present`, in place of a mark: the messages left the folder.
  bool removed = false;
  std::optional<std::uint32_t> present;
  std::optional<std::uint64_t> modseq;

  static void fields(auto& self, auto&& field) {
    field("uidValidity", self.uid_validity);
    field("line", self.line, json::Presence::OmittedWhenEmpty);
    field("uids", self.uids);
    field("flag", self.flag, json::Presence::OmittedWhenEmpty);
    field("keyword", self.keyword, json::Presence::OmittedWhenEmpty);
    field("value", self.value);
    field("removed", self.removed, json::Presence::OmittedWhenEmpty);
    field("present", self.present, json::Presence::OmittedWhenEmpty);
    field("modseq", self.modseq, json::Presence::OmittedWhenEmpty);
  }

  [[nodiscard]] std::optional<JournalChange> change() const {
    // A line of no kind or of several is refused: a flag beside a modseq counts 2. A removal must
    // also bring its count, and no other kind may.
    const int kinds = (flag ? 1 : 0) + (keyword ? 1 : 0) + (removed ? 1 : 0) + (modseq ? 1 : 0);
    if (kinds != 1 || removed != present.has_value()) return std::nullopt;
    if (flag) return FlagChange{.flag = *flag, .value = value};
    if (keyword) return KeywordChange{.keyword = *keyword, .value = value};
    if (modseq) return ModseqMark{.modseq = *modseq};
    return Removal{.present = *present};
  }

  /// Whether the cache lacks the line: over a file of numbered lines, only a later line counts.
  [[nodiscard]] bool follows(const FolderCache& cache) const {
    return cache.uid_validity == uid_validity && (!cache.last_line || line.value_or(0) > *cache.last_line);
  }
};

// Counted wider than a UID, since the highest that there can be has none above it.
std::uint64_t uid_above(const FolderCache& cache) {
  // The first UID not seen yet: rows up to 41 give 42, and no rows give 0. A known uid_next takes
  // the place of the rows.
  return cache.uid_next.value_or(cache.messages.empty() ? 0 : std::uint64_t{cache.messages.rbegin()->first} + 1);
}
std::uint64_t uid_above(const FlagSync& snapshot) {
  return snapshot.uids.empty() ? 0 : std::uint64_t{snapshot.uids.back()} + 1;
}

// The binary search needs ascending UIDs, so the snapshot's lists must come in that order.
bool contains(UidSpan sorted, Uid uid) { return std::ranges::binary_search(sorted, uid); }

/// What the snapshot tells of a row's marks, where it tells nothing keeping the cache's.
MessageFlags flags_on_server(Uid uid, const MessageFlags& cached, const FlagSync& snapshot) {
  // Marks given for this very UID are taken whole, and the lists below are not looked at.
  if (const auto found = snapshot.flags.find(uid); found != snapshot.flags.end()) return found->second;
  MessageFlags flags = cached;
  // This list names the unseen, hence the negation. An empty list makes every row seen, while an
  // absent one says nothing and leaves the cached mark.
  if (snapshot.unseen) flags.seen = !contains(*snapshot.unseen, uid);
  if (snapshot.flagged) flags.flagged = contains(*snapshot.flagged, uid);
  if (snapshot.important) flags.important = contains(*snapshot.important, uid);
  for (const auto& [keyword, marked] : snapshot.keywords) {
    const bool has = std::ranges::find(flags.keywords, keyword) != flags.keywords.end();
    if (has != contains(marked, uid)) flags.apply(KeywordChange{.keyword = keyword, .value = !has});
  }
  return flags;
}

/// The lines that take a row's marks to the server's, gathered by change so that a change of many rows costs one.
class MarkLines {
 public:
  void add(Uid uid, const MessageFlags& cached, const MessageFlags& server) {
    constexpr std::array kFlags{std::pair(MailFlag::Seen, &MessageFlags::seen),
                                std::pair(MailFlag::Flagged, &MessageFlags::flagged),
                                std::pair(MailFlag::Important, &MessageFlags::important)};
    for (const auto& [flag, member] : kFlags) {
      // The key holds the server's value: 300 rows that became seen make one entry of 300 UIDs,
      // and those that became unseen go to another.
      if (cached.*member != server.*member) flags_[{flag, server.*member}].push_back(uid);
    }
    // The order of keywords is the server's whim: only their set counts.
    for (const std::string& keyword : cached.keywords) {
      if (std::ranges::find(server.keywords, keyword) == server.keywords.end())
        keywords_[{keyword, false}].push_back(uid);
    }
    for (const std::string& keyword : server.keywords) {
      if (std::ranges::find(cached.keywords, keyword) == cached.keywords.end())
        keywords_[{keyword, true}].push_back(uid);
    }
  }

  // The UID lists are moved out, so the object is spent after this call.
  void write_to(std::vector<JournalEntry>& entries) && {
    for (auto& [change, uids] : flags_) {
      entries.push_back({std::move(uids), FlagChange{.flag = change.first, .value = change.second}});
    }
    for (auto& [change, uids] : keywords_) {
      entries.push_back({std::move(uids), KeywordChange{.keyword = change.first, .value = change.second}});
    }
  }

 private:
  std::map<std::pair<MailFlag, bool>, UidList> flags_;
  std::map<std::pair<std::string, bool>, UidList> keywords_;
};

/// A row behind its sort key, which spares the sort a visit to the row.
using DatedRow = std::pair<std::string_view, const MessageSummary*>;

// The result points into the cache's rows, and holds only while they stay unchanged.
std::vector<DatedRow> rows_by_date(const FolderCache& cache) {
  const auto before = [](const DatedRow& left, const DatedRow& right) {
    // Dates compare as text, the greatest first. Equal dates go by ascending UID, which leaves no
    // two rows without an order.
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

FlagSyncChanges flag_sync_changes(const FolderCache& cache, const FlagSync& snapshot) {
  // With cached rows up to 41 and a server whose highest UID is 45, 46 is above 42 and mail has
  // arrived. The comparison of uid_next also finds mail that came and left again between two
  // refreshes, which no list of UIDs shows.
  FlagSyncChanges changes;
  const auto present_now = static_cast<std::uint32_t>(snapshot.uids.size());
  // A message above all that the cache has seen came since, whether or not the cache has rows that far.
  changes.arrived = uid_above(snapshot) > uid_above(cache) ||
                    (cache.uid_next && snapshot.uid_next && *cache.uid_next != *snapshot.uid_next);

  UidList removed;
  MarkLines marks;
  for (const auto& [uid, row] : cache.messages) {
    if (!contains(snapshot.uids, uid)) {
      removed.push_back(uid);
      continue;
    }
    const MessageFlags& cached = row;
    marks.add(uid, cached, flags_on_server(uid, cached, snapshot));
  }
  // The count can differ with no row gone, as when messages without a row came or left. The entry
  // then names no UIDs and only sets present.
  if (!removed.empty() || cache.present != present_now) {
    changes.entries.push_back({std::move(removed), Removal{.present = present_now}});
  }
  std::move(marks).write_to(changes.entries);
  // Last, so that a journal cut short never holds the MODSEQ without the marks that it stands for.
  if (snapshot.highest_modseq && snapshot.highest_modseq != cache.highest_modseq) {
    changes.entries.push_back({{}, ModseqMark{.modseq = *snapshot.highest_modseq}});
  }
  return changes;
}

FlagSyncChanges FolderCache::reconcile(const FlagSync& snapshot) {
  const bool reset = uid_validity != snapshot.uid_validity;
  if (reset) {
    // Under another UIDVALIDITY the same UIDs name other messages, so no row may stay. A cache
    // that was never refreshed has no UIDVALIDITY and takes this path too. The old count stays
    // until the Removal entry below corrects it.
    messages.clear();
    uid_next.reset();
    highest_modseq.reset();
    uid_validity = snapshot.uid_validity;
  }
  // Taken before the removals are applied, which may erase the highest row and with it the trace
  // of what was seen. With rows up to 50 and a server whose highest is now 45, it stays 51. It
  // serves only when the snapshot has no uid_next.
  const std::uint64_t above = std::max(uid_above(*this), uid_above(snapshot));
  FlagSyncChanges changes = flag_sync_changes(*this, snapshot);
  changes.reset = reset;
  for (const JournalEntry& entry : changes.entries) apply(entry.uids, entry.change);
  uid_next = snapshot.uid_next ? std::uint64_t{*snapshot.uid_next} : above;
  return changes;
}

void FolderCache::file(SummaryList summaries) {
  for (MessageSummary& summary : summaries) {
    // The hint makes rows cheap to add when they come in ascending order above the last one. Any
    // other order gives the same tree, only more slowly.
    messages.insert_or_assign(messages.end(), Uid{summary.uid}, std::move(summary));
  }
}

std::string journal_line(std::uint32_t uid_validity, std::uint64_t number, UidSpan uids, const JournalChange& change) {
  JournalLine line{.uid_validity = uid_validity, .line = number, .uids = UidList(uids.begin(), uids.end())};
  // The last branch is for ModseqMark: a new alternative without a modseq member would not compile
  // there, and needs a branch of its own.
  std::visit(
      [&]<typename Change>(const Change& each) {
        if constexpr (std::is_same_v<Change, FlagChange>) {
          line.flag = each.flag;
          line.value = each.value;
        } else if constexpr (std::is_same_v<Change, KeywordChange>) {
          line.keyword = each.keyword;
          line.value = each.value;
        } else if constexpr (std::is_same_v<Change, Removal>) {
          line.removed = true;
          line.present = each.present;
        } else {
          line.modseq = each.modseq;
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
    // No line is applied after one that cannot be read, so that changes never take effect over a
    // gap.
    if (!change) break;
    if (line->follows(cache)) {
      cache.apply(line->uids, *change);
      if (line->line) cache.last_line = line->line;
    }
    // A line that the cache already holds, or that names another UIDVALIDITY, is passed over but
    // still counts as read.
    read = end + 1;
  }
  // Two whole lines of 60 bytes and a third cut at 30 give 120.
  return read;
}

// The empty cache has no UIDVALIDITY, so the next reconcile treats the folder as new.
FolderCache parse_folder_cache(std::string_view content) { return read_folder_cache(content).value_or(FolderCache{}); }

std::string serialize_folder_cache(const FolderCache& cache) {
  json::Writer out;
  out.reserve(cache.messages.size() * kAmpleRowSize);
  out.begin_object();
  out.member("uidValidity", cache.uid_validity);
  out.member("present", cache.present);
  // Written even when no numbered line was applied, then as 0. Once read back, that makes follows
  // pass over lines without a number, which count only over a file that lacks this member.
  out.member("journalled", cache.last_line.value_or(0));
  if (cache.highest_modseq) out.member("highestModseq", *cache.highest_modseq);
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
  // Filing rows leaves present alone, so the rows can outnumber it: 120 rows over a present of 118
  // give a total of 120, and complete is true.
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
