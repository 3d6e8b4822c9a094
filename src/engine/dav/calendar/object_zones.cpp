/*
 * Builds time zones from the VTIMEZONE components of a calendar object, for TZIDs that name no
 * known zone. The ObjectZones constructor scans the lines once, turns each STANDARD or DAYLIGHT
 * block into an Observance and groups them into a VtimezoneRules under the TZID. That class
 * converts both ways by finding which observance began last, computing onsets from the rules at
 * each call. Onsets are wall-clock times at the offset in force before the change.
 */
#include "engine/dav/calendar/object_zones.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "engine/dav/calendar/ical_time.hpp"
#include "engine/dav/calendar/recurrence.hpp"

namespace velmor::dav {
namespace {

/// Far enough to reach the previous change of any zone that changes every year.
constexpr std::chrono::days kYearAndMore{400};
/// Around a wall-clock time, as far as any offset reaches.
constexpr std::chrono::days kOffsetReach{2};
// In seconds, and excluded. Offsets under a day keep the true instant of a wall-clock time well
// inside kOffsetReach.
constexpr std::int64_t kMaxOffset = 24 * 3600;

/// A STANDARD or DAYLIGHT component: from its onset, and at each occurrence of its rule, the clocks take `offset_to`.
struct Observance {
  // As the clocks showed it before the change: 02:00 with an `offset_from` of 3600 is the instant
  // 01:00 UTC.
  WallClock onset;
  std::int64_t offset_from = 0;
  std::int64_t offset_to = 0;
  Rule rule;
  /// In order: every conversion of a time in the zone looks among them.
  std::vector<WallClock> added;

  /// Its onsets from `from` to `to`, both included.
  [[nodiscard]] std::vector<Seconds> onsets(Seconds from, Seconds to) const {
    // The onsets of the rule come first and the added dates after them, so the result is not in
    // order as a whole.
    std::vector<Seconds> found = rule_onsets(from, to);
    // At a fixed offset, the wall-clock times are in the order of their instants.
    const WallClock last = wall_clock_at(to, before());
    for (auto wall = std::ranges::lower_bound(added, wall_clock_at(from, before()));
         wall != added.end() && *wall <= last; ++wall) {
      found.push_back(ical_to_instant(*wall, before()));
    }
    return found;
  }

  // The latest onset at or before `at`, or none when `at` precedes the first one.
  [[nodiscard]] std::optional<Seconds> last_onset(Seconds at) const {
    const Seconds first = ical_to_instant(onset, before());
    if (at < first) return std::nullopt;
    // The recent past is tried first, to avoid expanding the rule from its start. For a yearly
    // change on the last Sunday of March and `at` on 1 July 2025, the search begins on 27 May 2024
    // and finds 30 March 2025.
    std::vector<Seconds> found = rule_onsets(std::max(first, at - kYearAndMore), at);
    // A rule that ended long ago.
    if (found.empty()) found = rule_onsets(first, at);
    // upper_bound gives the first added date after `at`, so the one before it, if there is one, is
    // the latest that counts.
    if (const auto after = std::ranges::upper_bound(added, wall_clock_at(at, before())); after != added.begin()) {
      found.push_back(ical_to_instant(*std::prev(after), before()));
    }
    if (found.empty()) return std::nullopt;
    return *std::ranges::max_element(found);
  }

 private:
  [[nodiscard]] Zone before() const { return cctz::fixed_time_zone(cctz::seconds(offset_from)); }

  [[nodiscard]] std::vector<Seconds> rule_onsets(Seconds from, Seconds to) const {
    return rule_instants(rule, {onset, before(), TimeKind::Local}, from, to);
  }
};

// From the instant `at`, the clocks are `offset` seconds ahead of UTC.
struct Change {
  Seconds at;
  std::int64_t offset;
};

// Needs at least one observance, because offset_at reads the front of the list without a test.
class VtimezoneRules final : public ZoneRules {
 public:
  explicit VtimezoneRules(std::vector<Observance> observances) : observances_(std::move(observances)) {}

  [[nodiscard]] cctz::time_zone::civil_lookup lookup(WallClock wall) const override {
    // The wall clock is first read as if it were UTC. The true instant lies less than a day away,
    // so the changes within kOffsetReach on either side are enough.
    const Seconds as_utc = ical_to_instant(wall, cctz::utc_time_zone());
    // The first entry is not a change but the offset already in force where the search begins. The
    // onsets below start one second later, since offset_at has counted one that falls exactly
    // there.
    std::vector<Change> changes{{as_utc - kOffsetReach, offset_at(as_utc - kOffsetReach)}};
    for (const Observance& observance : observances_) {
      for (const Seconds at :
           observance.onsets(as_utc - kOffsetReach + std::chrono::seconds(1), as_utc + kOffsetReach)) {
        changes.push_back({at, observance.offset_to});
      }
    }
    // Each observance gives its own onsets, so only sorting makes each entry end where the next
    // begins.
    std::ranges::sort(changes, {}, &Change::at);

    cctz::time_zone::civil_lookup found{};
    std::vector<Seconds> valid;
    for (std::size_t each = 0; each < changes.size(); ++each) {
      // Each offset proposes one instant, which counts only if it falls in the period when that
      // offset holds. When clocks go from +2 h to +1 h at 01:00 UTC, 02:30 gives 00:30 UTC and
      // 01:30 UTC, and both hold.
      const Seconds instant = as_utc - std::chrono::seconds(changes[each].offset);
      const bool after_start = each == 0 || instant >= changes[each].at;
      const bool before_end = each + 1 == changes.size() || instant < changes[each + 1].at;
      if (after_start && before_end) valid.push_back(instant);
      // The clocks skip this time: it is read with the offset in force before the change.
      if (each > 0 && instant < changes[each].at &&
          as_utc - std::chrono::seconds(changes[each - 1].offset) >= changes[each].at) {
        found = {cctz::time_zone::civil_lookup::SKIPPED, as_utc - std::chrono::seconds(changes[each - 1].offset),
                 changes[each].at, instant};
      }
    }
    if (valid.size() == 1) return {cctz::time_zone::civil_lookup::UNIQUE, valid.front(), valid.front(), valid.front()};
    if (valid.size() > 1) {
      // The periods are in order, so `pre` is the earlier instant and `post` the later.
      return {cctz::time_zone::civil_lookup::REPEATED, valid.front(), valid.back(), valid.back()};
    }
    return found;
  }

  [[nodiscard]] cctz::time_zone::absolute_lookup lookup(Seconds instant) const override {
    const std::int64_t offset = offset_at(instant);
    const WallClock wall = wall_clock_at(instant, cctz::utc_time_zone()) + offset;
    // No daylight flag or abbreviation is given: the flag is false even during a DAYLIGHT
    // observance.
    return {wall, static_cast<int>(offset), false, ""};
  }

 private:
  [[nodiscard]] std::int64_t offset_at(Seconds instant) const {
    std::optional<Seconds> latest;
    std::int64_t offset = observances_.front().offset_from;
    WallClock earliest = observances_.front().onset;
    for (const Observance& observance : observances_) {
      const auto onset = observance.last_onset(instant);
      // The observance that began last is in force. On a tie the one listed first stays.
      if (onset && (!latest || *onset > *latest)) {
        latest = onset;
        offset = observance.offset_to;
      }
      // Before any onset, the first observance tells what the clocks showed.
      if (!latest && observance.onset < earliest) {
        earliest = observance.onset;
        offset = observance.offset_from;
      }
    }
    return offset;
  }

  std::vector<Observance> observances_;
};

/// Such as "+0100" or "-053000".
std::optional<std::int64_t> parse_offset(std::string_view value) {
  value = trim(value);
  // A sign and four digits, or six with seconds.
  if (value.size() != 5 && value.size() != 7) return std::nullopt;
  const bool negative = value.front() == '-';
  if (!negative && value.front() != '+') return std::nullopt;
  const auto hours = parse_integer<std::uint32_t>(value.substr(1, 2));
  const auto minutes = parse_integer<std::uint32_t>(value.substr(3, 2));
  const auto seconds = value.size() == 7 ? parse_integer<std::uint32_t>(value.substr(5, 2)) : std::optional(0U);
  if (!hours || !minutes || !seconds || *minutes > 59 || *seconds > 59) return std::nullopt;
  // "-053000" gives (5 * 60 + 30) * 60 = 19800, returned as -19800. Hours have no limit of their
  // own, but "+2400" reaches 86400 and is refused below.
  const std::int64_t offset = (*hours * 60 + *minutes) * 60 + *seconds;
  if (offset >= kMaxOffset) return std::nullopt;
  return negative ? -offset : offset;
}

/// The lines of one STANDARD or DAYLIGHT component; none when it lacks its onset or its offsets.
std::optional<Observance> read_observance(const Properties& lines) {
  // Only the wall clocks read with these zones are kept, so UTC serves as a placeholder and the
  // offsets supply the real zone.
  const ObjectZones floating(cctz::utc_time_zone());
  const ContentLine* onset = find_property(lines, "DTSTART");
  const ContentLine* from = find_property(lines, "TZOFFSETFROM");
  const ContentLine* to = find_property(lines, "TZOFFSETTO");
  if (onset == nullptr || from == nullptr || to == nullptr) return std::nullopt;
  const auto start = parse_ical_datetime(*onset, onset->value(), floating);
  const auto offset_from = parse_offset(from->value());
  const auto offset_to = parse_offset(to->value());
  if (!start || !offset_from || !offset_to) return std::nullopt;

  Observance observance{.onset = start->wall, .offset_from = *offset_from, .offset_to = *offset_to};
  const IcalDateTime local_onset{start->wall, cctz::fixed_time_zone(cctz::seconds(*offset_from)), TimeKind::Local};
  if (const ContentLine* rule = find_property(lines, "RRULE")) observance.rule = parse_rule(rule->value(), local_onset);
  for (const ContentLine& line : lines) {
    if (!line.is("RDATE")) continue;
    read_date_list(line, floating, [&](const DateListItem& item) {
      observance.added.push_back(item.time.wall);
      return true;
    });
  }
  // onsets and last_onset search this list by halves and would miss dates if it were unsorted.
  std::ranges::sort(observance.added);
  return observance;
}

bool is_marker(const ContentLine& line, std::string_view marker, std::string_view kind) {
  return equals_ignoring_case(line.head(), marker) && equals_ignoring_case(trim(line.value()), kind);
}

}  // namespace

ObjectZones::ObjectZones(const ContentObject& object, Zone system_zone) : system_(std::move(system_zone)) {
  const std::span<const ContentLine> lines = object.lines();
  std::optional<std::string> tzid;
  std::vector<Observance> observances;
  std::optional<std::size_t> observance_start;
  bool in_zone = false;
  for (const ContentLine& line : lines) {
    if (is_marker(line, "BEGIN", "VTIMEZONE")) {
      in_zone = true;
      tzid.reset();
      observances.clear();
    } else if (!in_zone) {
      // Lines outside a VTIMEZONE are passed over, so the DTSTART or RRULE of an event is never
      // taken for an onset.
      continue;
    } else if (is_marker(line, "END", "VTIMEZONE")) {
      in_zone = false;
      // A zone without a TZID or a readable observance is dropped, and its TZID then falls back in
      // `find`. Of two definitions with the same TZID, the first is kept.
      if (tzid && !observances.empty() && !defined_.contains(*tzid)) {
        defined_.emplace(*tzid, Zone(std::make_shared<VtimezoneRules>(std::move(observances))));
      }
      observances.clear();
    } else if (is_marker(line, "BEGIN", "STANDARD") || is_marker(line, "BEGIN", "DAYLIGHT")) {
      observance_start = line.index() + 1;
    } else if (observance_start && (is_marker(line, "END", "STANDARD") || is_marker(line, "END", "DAYLIGHT"))) {
      if (auto observance = read_observance(lines.subspan(*observance_start, line.index() - *observance_start))) {
        observances.push_back(*std::move(observance));
      }
      observance_start.reset();
    } else if (!observance_start && line.is("TZID")) {
      tzid = std::string(line.value());
    }
  }
}

Zone ObjectZones::find(std::string_view tzid) const {
  if (auto zone = find_named_zone(tzid)) return *zone;
  std::string_view name = trim(tzid);
  // Quotes go only as a pair; the size test keeps a lone quote from counting as both ends.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  const auto defined = defined_.find(name);
  return defined != defined_.end() ? defined->second : system_;
}

}  // namespace velmor::dav
