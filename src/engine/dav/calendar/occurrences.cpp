#include "engine/dav/calendar/occurrences.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

#include "base/digest.hpp"
#include "engine/dav/calendar/recurrence.hpp"

namespace velmor::dav {
namespace {

/// An occurrence that began earlier than this before the window is not looked for, however long it lasts.
constexpr std::chrono::seconds kMaxLookBack = std::chrono::days(366);

constexpr std::array<std::string_view, 7> kWeekdayNames{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                        "Friday", "Saturday", "Sunday"};

/// A start, and the length of an RDATE period.
struct Candidate {
  Seconds start;
  std::optional<std::chrono::seconds> length;
};

/// How far before the window an occurrence may begin and still reach into it.
std::chrono::seconds reach(const ParsedEvent& event, std::optional<std::chrono::seconds> length = {}) {
  // Whole days last longer when the clocks go back.
  const std::chrono::seconds longest = event.start.all_day() ? event.span_days + std::chrono::days(1) : event.duration;
  return std::min(std::max(longest, length.value_or(longest)), kMaxLookBack);
}

/// Of several rules, the union: the repeated starts go when the candidates are sorted.
std::vector<Seconds> rule_starts(const ParsedEvent& event, const Window& window) {
  if (!event.rule) return {event.start_instant};
  const Seconds from = window.start.seconds - reach(event);
  std::vector<Seconds> starts = rule_instants(*event.rule, event.start, from, window.end.seconds);
  for (const Rule& rule : event.further_rules) {
    std::ranges::copy(rule_instants(rule, event.start, from, window.end.seconds), std::back_inserter(starts));
  }
  return starts;
}

/// The occurrences that EXDATE or RECURRENCE-ID lines name: by instant, or by date in the zone of the series. Of
/// EXDATE's, only those of the period are kept, however many the event names.
class NamedOccurrences {
 public:
  NamedOccurrences(const ParsedEvent& series, const std::vector<IcalDateTime>& named) : series_(series) {
    for (const IcalDateTime& each : named) add(each);
    sort();
  }

  /// The dates of the series' EXDATE lines that may name a start from `from` to `to`.
  NamedOccurrences(const ParsedEvent& series, const ObjectZones& zones, Seconds from, Seconds to) : series_(series) {
    // A day more on either side, since a date is compared in the zone of the series.
    const Day first_day = Day(wall_clock_at(from, series.start.zone)) - 1;
    const Day last_day = Day(wall_clock_at(to, series.start.zone)) + 1;
    for (const ContentLine& line : series.component.properties) {
      // One occurrence has none, even where a program copied the series' lines into it.
      if (line.name() != "EXDATE" || series.is_override) continue;
      read_date_list(line, zones, [&](const DateListItem& item) {
        const IcalDateTime& each = item.time;
        if (by_day(each) ? Day(each.wall) >= first_day && Day(each.wall) <= last_day
                         : each.instant() >= from && each.instant() <= to) {
          add(each);
        }
        return true;
      });
    }
    sort();
  }

  [[nodiscard]] bool names(Seconds start) const {
    return std::ranges::binary_search(instants_, start) ||
           (!days_.empty() && std::ranges::binary_search(days_, Day(wall_clock_at(start, series_.start.zone))));
  }

 private:
  [[nodiscard]] bool by_day(const IcalDateTime& each) const { return each.all_day() || series_.start.all_day(); }

  void add(const IcalDateTime& each) {
    if (by_day(each)) {
      days_.push_back(Day(each.wall));
    } else {
      instants_.push_back(each.instant());
    }
  }

  void sort() {
    std::ranges::sort(days_);
    std::ranges::sort(instants_);
  }

  const ParsedEvent& series_;
  std::vector<Day> days_;
  std::vector<Seconds> instants_;
};

/// The earliest of the candidates, as many as a rule may give.
void keep_earliest(std::vector<Candidate>& candidates) {
  if (candidates.size() <= kMaxInstants) return;
  const auto last = candidates.begin() + kMaxInstants;
  std::ranges::nth_element(candidates, last, {}, &Candidate::start);
  candidates.erase(last, candidates.end());
}

/// The RDATE dates that may reach into the window and that `removed` leaves: the earliest of them, as many as a rule
/// may give. Every date is read, so that those of the window count wherever they stand in the text, but no more than
/// twice as many as are kept are ever held.
template <typename Removed>
std::vector<Candidate> added_starts(const ParsedEvent& event, const Window& window, const ObjectZones& zones,
                                    const Removed& removed) {
  std::vector<Candidate> added;
  if (!event.has_added_dates) return added;
  for (const ContentLine& line : event.component.properties) {
    if (line.name() != "RDATE") continue;
    read_date_list(line, zones, [&](const DateListItem& item) {
      const Seconds start = item.time.instant();
      // Only those that reach into the window take a place.
      const bool within = start >= window.start.seconds - reach(event, item.length) && Timestamp{start} < window.end &&
                          Timestamp{item.length ? start + *item.length : span_from(event, start).end} > window.start;
      if (within && !removed(start)) {
        added.push_back({start, item.length});
        if (added.size() == 2 * kMaxInstants) keep_earliest(added);
      }
      return true;
    });
  }
  keep_earliest(added);
  return added;
}

/// The starts of the series alone that `removed` leaves, without those of the overrides that apply to later
/// occurrences too.
template <typename Removed>
std::vector<Candidate> series_starts(const ParsedEvent& event, const Window& window, const ObjectZones& zones,
                                     const Removed& removed) {
  std::vector<Candidate> candidates = added_starts(event, window, zones, removed);
  for (const Seconds start : rule_starts(event, window)) {
    if (!removed(start)) candidates.push_back({start, std::nullopt});
  }
  return candidates;
}

/// The starts of the occurrences that may reach into the window.
std::pair<Seconds, Seconds> starts_reaching(const Window& window) {
  return {window.start.seconds - kMaxLookBack, window.end.seconds};
}

/// The later occurrences of the series that an override of this and the future ones moves.
void add_moved_occurrences(const ParsedEvent& event, const Window& window, const ObjectZones& zones,
                           std::vector<Candidate>& candidates) {
  const ParsedEvent& series = *event.future_of;
  const std::chrono::seconds moved = event.start_instant - event.replaces->instant();
  const Window before_move{{window.start.seconds - moved}, {window.end.seconds - moved}};
  // The exclusions and the other overrides of the series still apply.
  const auto [from, to] = starts_reaching(before_move);
  const NamedOccurrences excluded(series, zones, from, to);
  const NamedOccurrences overridden(series, series.overridden);
  const auto removed = [&](Seconds start) {
    return excluded.names(start) || overridden.names(start) || !series.is_at_or_after(*event.replaces, start) ||
           (event.replaced_until && series.is_at_or_after(*event.replaced_until, start));
  };
  for (const Candidate& candidate : series_starts(series, before_move, zones, removed)) {
    candidates.push_back({candidate.start + moved, std::nullopt});
  }
}

std::vector<Candidate> candidate_starts(const ParsedEvent& event, const Window& window, const ObjectZones& zones) {
  // Exclusions apply to every date of the set, those of RDATE too, and before any is left out for their number.
  const auto [from, to] = starts_reaching(window);
  const NamedOccurrences excluded(event, zones, from, to);
  const NamedOccurrences overridden(event, event.overridden);
  const auto removed = [&](Seconds start) {
    return excluded.names(start) || overridden.names(start) ||
           (event.replaced_from && event.is_at_or_after(*event.replaced_from, start));
  };
  std::vector<Candidate> candidates = series_starts(event, window, zones, removed);
  if (event.future_of) add_moved_occurrences(event, window, zones, candidates);

  // Of equal starts, an RDATE period's comes first, for its length.
  std::ranges::sort(candidates, [](const Candidate& one, const Candidate& other) {
    return one.start != other.start ? one.start < other.start : one.length.has_value() > other.length.has_value();
  });
  const auto repeated = std::ranges::unique(candidates, {}, &Candidate::start);
  candidates.erase(repeated.begin(), repeated.end());
  return candidates;
}

std::string clock_text(WallClock wall) { return fmt::format("{:02}:{:02}", wall.hour(), wall.minute()); }

std::string date_time_text(WallClock wall) {
  return fmt::format("{:04}-{:02}-{:02}T{}", wall.year(), wall.month(), wall.day(), clock_text(wall));
}

std::string duration_text(std::chrono::seconds duration) {
  const auto minutes = std::chrono::floor<std::chrono::minutes>(duration).count();
  return fmt::format("{} h {:02}", minutes / 60, minutes % 60);
}

std::uint64_t occurrence_id(const DavCalendar& calendar, const CachedResource& resource, const ParsedEvent& event,
                            Seconds start) {
  const WallClock utc = wall_clock_at(start, cctz::utc_time_zone());
  return name_digest(fmt::format("{}\n{}\n{}\n{}:{:02}+00:00", calendar.id, resource.resource_url, event.uid,
                                 date_time_text(utc), utc.second()));
}

}  // namespace

TimeSpan span_from(const ParsedEvent& event, Seconds start) {
  if (!event.start.all_day()) return TimeSpan{start, start + event.duration};
  const Zone& zone = event.start.zone;
  // Its days begin at their first instant, which is not always midnight.
  const Day last = Day(wall_clock_at(start, zone)) + event.span_days.count();
  return TimeSpan{start, ical_to_instant(WallClock(last), zone)};
}

std::vector<TimeSpan> spans_within(const ParsedEvent& event, const Window& window, const ObjectZones& zones) {
  std::vector<TimeSpan> spans;
  for (const auto& [start, length] : candidate_starts(event, window, zones)) {
    const TimeSpan span = length ? TimeSpan{start, start + *length} : span_from(event, start);
    if (Timestamp{span.start} < window.end && Timestamp{span.end} > window.start) spans.push_back(span);
  }
  return spans;
}

std::vector<EventOccurrence> expand_calendar_events(const CachedResource& resource, std::string_view account_id,
                                                    const DavCalendar& calendar, const Window& window,
                                                    const Zone& system_zone) {
  const ContentObject object(resource.body);
  std::vector<EventOccurrence> occurrences;
  const ObjectZones zones(object, system_zone);
  for (const ParsedEvent& event : read_vevents(object, resource.resource_url, zones)) {
    for (const TimeSpan& span : spans_within(event, window, zones)) {
      const WallClock start = wall_clock_at(span.start, system_zone);
      const WallClock end = wall_clock_at(span.end, system_zone);
      occurrences.push_back({
          .id = occurrence_id(calendar, resource, event, span.start),
          .uid = event.uid,
          .title = event.title,
          .location = event.location,
          .memo = event.memo,
          .occurrence_start = date_time_text(start),
          .occurrence_end = date_time_text(end),
          .date = fmt::format("{:02}/{:02}/{:04}", start.day(), start.month(), start.year()),
          .day = std::string(kWeekdayNames[weekday_of(Day(start))]),
          .time = event.start.all_day() ? "Toute la journée" : clock_text(start),
          .end_time = event.start.all_day() ? "" : clock_text(end),
          .duration = duration_text(event.duration),
          .all_day = event.start.all_day(),
          .recurring = event.rule.has_value() || event.is_override,
          .account_id = std::string(account_id),
          .calendar_id = calendar.id,
          .calendar_name = calendar.name,
          .calendar_shared = calendar.shared,
          .read_only = calendar.read_only,
          .resource_id = resource.resource_url,
          .etag = resource.etag,
      });
    }
  }
  return occurrences;
}

}  // namespace velmor::dav
