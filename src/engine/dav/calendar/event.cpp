#include "engine/dav/calendar/event.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace velmor::dav {
namespace {

constexpr std::chrono::seconds kDefaultDuration = std::chrono::hours(1);
constexpr std::chrono::seconds kShortestDuration = std::chrono::minutes(1);

/// The properties that place an event in time count only when spelled in upper case.
const ContentLine* find_time_property(Properties properties, std::string_view name) {
  const auto found = std::ranges::find(properties, name, &ContentLine::name);
  return found == properties.end() ? nullptr : &*found;
}

std::optional<IcalDateTime> read_time(Properties properties, std::string_view name, const ObjectZones& zones) {
  const ContentLine* line = find_time_property(properties, name);
  return line != nullptr ? parse_ical_datetime(*line, line->value, zones) : std::nullopt;
}

std::vector<Seconds> read_dates(Properties properties, std::string_view name, const ObjectZones& zones) {
  std::vector<Seconds> instants;
  for (const ContentLine& line : properties) {
    if (line.name != name) continue;
    for (const Seconds instant : parse_date_list(line, zones)) instants.push_back(instant);
  }
  return instants;
}

std::optional<IcalDuration> read_duration(Properties properties) {
  const ContentLine* line = find_time_property(properties, "DURATION");
  return line != nullptr ? parse_ical_duration(line->value) : std::nullopt;
}

void read_length(Properties properties, const ObjectZones& zones, ParsedEvent& event) {
  std::optional<Seconds> end_instant;
  if (const auto end = read_time(properties, "DTEND", zones)) {
    end_instant = end->instant();
    event.span_days = std::chrono::days(Day(end->wall) - Day(event.start.wall));
  } else if (const auto duration = read_duration(properties)) {
    const WallClock last_day = event.start.wall + std::chrono::seconds(duration->days).count();
    end_instant = ical_to_instant(last_day, event.start.zone) + duration->time;
    event.span_days = duration->days + std::chrono::floor<std::chrono::days>(duration->time);
  }
  event.duration = end_instant ? std::max(*end_instant - event.start_instant, kShortestDuration) : kDefaultDuration;
  event.span_days = std::max(event.span_days, std::chrono::days(1));
}

std::optional<ParsedEvent> read_vevent(Component component, std::string_view default_uid, const ObjectZones& zones) {
  const auto start = read_time(component.properties, "DTSTART", zones);
  if (!start) return std::nullopt;

  ParsedEvent event{.component = std::move(component), .start = *start, .start_instant = start->instant()};
  const Properties properties = event.component.properties;
  event.uid = text_property(properties, "UID").value_or(std::string(default_uid));
  event.title = text_property(properties, "SUMMARY").value_or("Sans titre");
  event.location = text_property(properties, "LOCATION").value_or("");
  event.memo = text_property(properties, "DESCRIPTION").value_or("");
  read_length(properties, zones, event);

  // Some programs copy the series' rule into its overrides, which still stand for one occurrence.
  event.is_override = find_time_property(properties, "RECURRENCE-ID") != nullptr;
  if (event.is_override) return event;
  if (const ContentLine* rule = find_time_property(properties, "RRULE")) {
    event.rule = parse_rule(rule->value, event.start);
  }
  event.excluded = read_dates(properties, "EXDATE", zones);
  event.added = read_dates(properties, "RDATE", zones);
  return event;
}

void attach_overrides(std::vector<ParsedEvent>& events, const ObjectZones& zones) {
  std::map<std::string_view, ParsedEvent*> series_by_uid;
  for (ParsedEvent& event : events) {
    if (!event.is_override) series_by_uid.emplace(event.uid, &event);
  }
  for (const ParsedEvent& event : events) {
    const auto series = series_by_uid.find(event.uid);
    if (series == series_by_uid.end()) continue;
    for (const Seconds replaced : read_dates(event.component.properties, "RECURRENCE-ID", zones)) {
      series->second->overridden.push_back(replaced);
    }
  }
}

}  // namespace

std::vector<ParsedEvent> read_vevents(const ContentObject& object, std::string_view default_uid,
                                      const ObjectZones& zones) {
  std::vector<ParsedEvent> events;
  for (Component& component : object.components("VEVENT")) {
    if (auto event = read_vevent(std::move(component), default_uid, zones)) events.push_back(*std::move(event));
  }
  attach_overrides(events, zones);
  return events;
}

}  // namespace velmor::dav
