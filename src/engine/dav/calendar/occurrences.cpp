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

/// The occurrences that EXDATE or RECURRENCE-ID lines name: by instant, or by date in the zone of the series.
class NamedOccurrences {
 public:
  NamedOccurrences(const ParsedEvent& series, const std::vector<IcalDateTime>& named) : series_(series) {
    for (const IcalDateTime& each : named) {
      if (each.all_day() || series.start.all_day()) {
        days_.push_back(Day(each.wall));
      } else {
        instants_.push_back(each.instant());
      }
    }
    std::ranges::sort(days_);
    std::ranges::sort(instants_);
  }

  [[nodiscard]] bool names(Seconds start) const {
    return std::ranges::binary_search(instants_, start) ||
           (!days_.empty() && std::ranges::binary_search(days_, Day(wall_clock_at(start, series_.start.zone))));
  }

 private:
  const ParsedEvent& series_;
  std::vector<Day> days_;
  std::vector<Seconds> instants_;
};

/// The RDATE dates that may reach into the window: the earliest of them, as many as a rule may give.
std::vector<Candidate> added_starts(const ParsedEvent& event, const Window& window) {
  std::vector<Candidate> added;
  for (const DateListItem& item : event.added) {
    const Seconds start = item.time.instant();
    if (start >= window.start.seconds - reach(event, item.length) && Timestamp{start} < window.end) {
      added.push_back({start, item.length});
    }
  }
  if (added.size() > kMaxInstants) {
    const auto last = added.begin() + kMaxInstants;
    std::ranges::nth_element(added, last, {}, &Candidate::start);
    added.erase(last, added.end());
  }
  return added;
}

/// The starts of the series alone, without those of the overrides that apply to later occurrences too.
std::vector<Candidate> series_starts(const ParsedEvent& event, const Window& window) {
  std::vector<Candidate> candidates = added_starts(event, window);
  for (const Seconds start : rule_starts(event, window)) candidates.push_back({start, std::nullopt});
  return candidates;
}

/// The later occurrences of the series that an override of this and the future ones moves.
void add_moved_occurrences(const ParsedEvent& event, const Window& window, std::vector<Candidate>& candidates) {
  const ParsedEvent& series = *event.future_of;
  const std::chrono::seconds moved = event.start_instant - event.replaces->instant();
  const Window before_move{{window.start.seconds - moved}, {window.end.seconds - moved}};
  // The exclusions and the other overrides of the series still apply.
  const NamedOccurrences excluded(series, series.excluded);
  const NamedOccurrences overridden(series, series.overridden);
  for (const Candidate& candidate : series_starts(series, before_move)) {
    if (excluded.names(candidate.start) || overridden.names(candidate.start)) continue;
    if (!series.is_at_or_after(*event.replaces, candidate.start)) continue;
    if (event.replaced_until && series.is_at_or_after(*event.replaced_until, candidate.start)) continue;
    candidates.push_back({candidate.start + moved, std::nullopt});
  }
}

std::vector<Candidate> candidate_starts(const ParsedEvent& event, const Window& window) {
  std::vector<Candidate> candidates = series_starts(event, window);
  if (event.future_of) add_moved_occurrences(event, window, candidates);

  // Exclusions apply to every date of the set, those of RDATE too.
  const NamedOccurrences excluded(event, event.excluded);
  const NamedOccurrences overridden(event, event.overridden);
  std::erase_if(candidates, [&](const Candidate& candidate) {
    return excluded.names(candidate.start) || overridden.names(candidate.start) ||
           (event.replaced_from && event.is_at_or_after(*event.replaced_from, candidate.start));
  });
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

std::vector<TimeSpan> spans_within(const ParsedEvent& event, const Window& window) {
  std::vector<TimeSpan> spans;
  for (const auto& [start, length] : candidate_starts(event, window)) {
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
  for (const ParsedEvent& event : read_vevents(object, resource.resource_url, ObjectZones(object, system_zone))) {
    for (const TimeSpan& span : spans_within(event, window)) {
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
