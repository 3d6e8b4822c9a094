/*
 * Turns the VEVENT components of one iCalendar object into ParsedEvent values. Each component is
 * first read alone: its start, texts and length, then its repetition unless it is an override.
 * Superseded versions are dropped next, and only then are overrides tied to their series by UID,
 * so that a dropped version leaves no trace in the series. An override that also applies to later
 * occurrences receives a shared copy of its series, while the series itself records where the
 * first such override begins.
 */
#include "engine/dav/calendar/event.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/dav/calendar/recurrence.hpp"

namespace velmor::dav {
namespace {

constexpr std::chrono::seconds kDefaultDuration = std::chrono::hours(1);
constexpr std::chrono::seconds kShortestDuration = std::chrono::minutes(1);

/// The properties that place an event in time count only when spelled in upper case.
const ContentLine* find_time_property(const Properties& properties, std::string_view name) {
  const auto found = std::ranges::find(properties, name, &ContentLine::name);
  return found == properties.end() ? nullptr : &*found;
}

std::optional<IcalDateTime> read_time(const Properties& properties, std::string_view name, const ObjectZones& zones) {
  const ContentLine* line = find_time_property(properties, name);
  return line != nullptr ? parse_ical_datetime(*line, line->value(), zones) : std::nullopt;
}

/// Of RECURRENCE-ID, which names one.
std::vector<IcalDateTime> read_times(const Properties& properties, std::string_view name, const ObjectZones& zones) {
  std::vector<IcalDateTime> times;
  for (const ContentLine& line : properties) {
    if (line.name() != name) continue;
    for (const DateListItem& item : parse_date_list(line, zones)) times.push_back(item.time);
  }
  return times;
}

std::optional<IcalDuration> read_duration(const Properties& properties) {
  const ContentLine* line = find_time_property(properties, "DURATION");
  return line != nullptr ? parse_ical_duration(line->value()) : std::nullopt;
}

// Needs the event's start and start_instant to be set. A readable DTEND wins over DURATION; with
// neither, the event lasts an hour and spans one day.
void read_length(const Properties& properties, const ObjectZones& zones, ParsedEvent& event) {
  std::optional<Seconds> end_instant;
  if (const auto end = read_time(properties, "DTEND", zones)) {
    end_instant = end->instant();
    // DTEND is the day after the last one: from 3 May to a DTEND of 5 May makes two days.
    event.span_days = std::chrono::days(Day(end->wall) - Day(event.start.wall));
  } else if (const auto duration = read_duration(properties)) {
    // Days are added to the wall clock and the remaining time to the instant, so a change of
    // clocks does not shift the hour. One day and two hours from 09:00, on the eve of clocks going
    // forward an hour, reaches 09:00 the next day and then 11:00: 25 hours in all.
    const WallClock last_day = event.start.wall + std::chrono::seconds(duration->days).count();
    end_instant = ical_to_instant(last_day, event.start.zone) + duration->time;
    event.span_days = duration->days + std::chrono::floor<std::chrono::days>(duration->time);
  }
  // An end at or before the start gives one minute, not a zero or negative length.
  event.duration = end_instant ? std::max(*end_instant - event.start_instant, kShortestDuration) : kDefaultDuration;
  event.span_days = std::max(event.span_days, std::chrono::days(1));
}

std::optional<ParsedEvent> read_vevent(Component component, std::string_view default_uid, const ObjectZones& zones) {
  const auto start = read_time(component.properties, "DTSTART", zones);
  if (!start) return std::nullopt;

  ParsedEvent event{.component = std::move(component), .start = *start, .start_instant = start->instant()};
  // Must refer to the event's own component, since the parameter was moved from just above.
  const Properties& properties = event.component.properties;
  event.uid = text_property(properties, "UID").value_or(std::string(default_uid));
  event.title = text_property(properties, "SUMMARY").value_or("Sans titre");
  event.location = text_property(properties, "LOCATION").value_or("");
  event.memo = text_property(properties, "DESCRIPTION").value_or("");
  read_length(properties, zones, event);

  // Some programs copy the series' rule into its overrides, which still stand for one occurrence.
  event.is_override = find_time_property(properties, "RECURRENCE-ID") != nullptr;
  if (event.is_override) return event;
  for (const ContentLine& line : properties) {
    if (line.name() != "RRULE") continue;
    Rule rule = parse_rule(line.value(), event.start);
    // The first RRULE is kept even if its frequency is None; later ones count only when they have
    // a frequency.
    if (!event.rule) {
      event.rule = std::move(rule);
    } else if (rule.frequency != Frequency::None) {
      event.further_rules.push_back(std::move(rule));
    }
  }
  event.has_added_dates = std::ranges::any_of(properties, [&](const ContentLine& line) {
    // An RDATE line from which no date can be read does not make the event a series.
    return line.name() == "RDATE" && !parse_date_list(line, zones, 1).empty();
  });
  return event;
}

bool applies_to_later(const ParsedEvent& event) {
  const ContentLine* line = find_time_property(event.component.properties, "RECURRENCE-ID");
  const auto range = line != nullptr ? line->parameter("RANGE") : std::nullopt;
  return range && equals_ignoring_case(trim(*range), "THISANDFUTURE");
}

/// What tells two versions of one event or occurrence apart: the later has the higher SEQUENCE, then the later
/// DTSTAMP, then comes later in the text (RFC 5545, section 3.8.7.4).
struct Version {
  std::uint64_t sequence = 0;
  std::optional<Seconds> stamp;
  std::size_t position = 0;

  // Compares the members in the order of their declaration, so moving one changes which version
  // wins. A missing stamp ranks below any stamp, and the position settles what is left.
  auto operator<=>(const Version&) const = default;
};

Version version_of(const ParsedEvent& event, std::size_t position, const ObjectZones& zones) {
  const Properties& properties = event.component.properties;
  const auto sequence = text_property(properties, "SEQUENCE");
  const auto stamp = read_time(properties, "DTSTAMP", zones);
  // A missing or unreadable SEQUENCE counts as 0.
  return {sequence ? parse_integer<std::uint64_t>(trim(*sequence)).value_or(0) : 0,
          stamp ? std::optional(stamp->instant()) : std::nullopt, position};
}

/// The series, or the occurrence that an override replaces: a date as a date, a time as an instant.
std::string version_key(const ParsedEvent& event, const ObjectZones& zones) {
  // The bare line feed keeps a series apart from its overrides, which share its UID but must not
  // compete with it.
  if (!event.is_override) return event.uid + "\n";
  const auto replaced = read_times(event.component.properties, "RECURRENCE-ID", zones);
  // Overrides of one UID whose RECURRENCE-ID cannot be read share this key, so only the latest of
  // them survives.
  if (replaced.empty()) return event.uid + "\n?";
  const IcalDateTime& named = replaced.front();
  const std::int64_t point =
      named.all_day() ? Day(named.wall) - Day(1970, 1, 1) : named.instant().time_since_epoch().count();
  // The date 2 January 1970 ends the key with D1, and midnight UTC on that day with T86400.
  // Instants make one moment written in two zones the same key.
  return fmt::format("{}\n{}{}", event.uid, named.all_day() ? 'D' : 'T', point);
}

/// Some servers keep both versions that some programs write of one event, or of one occurrence: each would show twice.
void keep_latest_versions(std::vector<ParsedEvent>& events, const ObjectZones& zones) {
  std::map<std::string, std::pair<Version, std::size_t>> latest;
  for (std::size_t position = 0; position < events.size(); ++position) {
    const Version version = version_of(events[position], position, zones);
    auto [found, inserted] = latest.try_emplace(version_key(events[position], zones), version, position);
    if (!inserted && found->second.first < version) found->second = {version, position};
  }
  if (latest.size() == events.size()) return;
  // The map is sorted by key, so the choice goes through flags by position to keep the events in
  // their original order.
  std::vector<bool> kept(events.size(), false);
  for (const auto& [key, chosen] : latest) kept[chosen.second] = true;
  std::vector<ParsedEvent> survivors;
  for (std::size_t position = 0; position < events.size(); ++position) {
    if (kept[position]) survivors.push_back(std::move(events[position]));
  }
  events = std::move(survivors);
}

void attach_overrides(std::vector<ParsedEvent>& events, const ObjectZones& zones) {
  // The keys and pointers refer into the events, so the vector must not grow or be reordered while
  // this function runs.
  std::map<std::string_view, ParsedEvent*> series_by_uid;
  for (ParsedEvent& event : events) {
    if (!event.is_override) series_by_uid.emplace(event.uid, &event);
  }
  // Those that apply to later occurrences too, in the order of their occurrences.
  std::multimap<Seconds, ParsedEvent*> ranges;
  for (ParsedEvent& event : events) {
    const auto series = series_by_uid.find(event.uid);
    // An override whose series is not in the object stays in the list as an event of its own,
    // without a replaced occurrence.
    if (!event.is_override || series == series_by_uid.end()) continue;
    const auto replaced = read_times(event.component.properties, "RECURRENCE-ID", zones);
    if (replaced.empty()) continue;
    series->second->overridden.push_back(replaced.front());
    event.replaces = replaced.front();
    if (applies_to_later(event)) ranges.emplace(replaced.front().instant(), &event);
  }
  std::map<std::string_view, std::shared_ptr<const ParsedEvent>> unchanged_series;
  for (auto range = ranges.begin(); range != ranges.end(); ++range) {
    ParsedEvent& series = *series_by_uid.at(range->second->uid);
    auto& copy = unchanged_series[series.uid];
    // The copy is taken once per series, after the loop above has listed every overridden
    // occurrence and before the loop below sets replaced_from. It therefore skips the overridden
    // occurrences but carries no end point of its own.
    if (!copy) copy = std::make_shared<const ParsedEvent>(series);
    range->second->future_of = copy;
    // Ranges of several series are mixed in this map, hence the search by UID. With overrides from
    // 10 May and 24 May, the first holds until 24 May and the second has no limit.
    const auto next = std::find_if(std::next(range), ranges.end(),
                                   [&](const auto& other) { return other.second->uid == series.uid; });
    if (next != ranges.end()) range->second->replaced_until = next->second->replaces;
  }
  for (const auto& [start, override_event] : ranges) {
    ParsedEvent& series = *series_by_uid.at(override_event->uid);
    // The ranges come in order of time, so the first one met for a series is its earliest.
    if (!series.replaced_from) series.replaced_from = override_event->replaces;
  }
}
}  // namespace

bool ParsedEvent::is_at_or_after(const IcalDateTime& named, Seconds occurrence) const {
  // The occurrence's date is taken in the zone of the event's start: 22:30 UTC on 9 May is already
  // 10 May in Paris, and so counts as at or after a named 10 May.
  if (named.all_day() || start.all_day()) return Day(wall_clock_at(occurrence, start.zone)) >= Day(named.wall);
  return occurrence >= named.instant();
}

std::vector<ParsedEvent> read_vevents(const ContentObject& object, std::string_view default_uid,
                                      const ObjectZones& zones) {
  std::vector<ParsedEvent> events;
  for (Component& component : object.components("VEVENT")) {
    if (auto event = read_vevent(std::move(component), default_uid, zones)) events.push_back(*std::move(event));
  }
  // Versions must be settled before overrides are attached: this step may rebuild the vector, and
  // a superseded override would otherwise be listed in its series.
  keep_latest_versions(events, zones);
  attach_overrides(events, zones);
  return events;
}

}  // namespace velmor::dav
