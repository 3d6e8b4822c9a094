#include "engine/dav/calendar/event_patch.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "engine/dav/calendar/occurrences.hpp"
#include "engine/dav/calendar/series_shift.hpp"
#include "engine/dav/errors.hpp"
#include "engine/errors.hpp"

namespace velmor::dav {
namespace {

/// The occurrence that the form was opened on.
struct Edited {
  const ParsedEvent& event;
  TimeSpan shown;
};

EngineError unmovable_series() {
  return invalid_configuration(
      "La règle de répétition de cette série ne permet pas de la déplacer ainsi : modifiez-la dans le programme qui "
      "l’a créée.");
}

/// The form has no seconds.
Seconds to_minute(Seconds instant) { return std::chrono::floor<std::chrono::minutes>(instant); }

std::optional<TimeSpan> find_span_shown_at(const ParsedEvent& event, WallClock shown, const ObjectZones& zones) {
  const Zone& system_zone = zones.system();
  const Seconds near = system_zone.lookup(shown).pre;
  const Window around{{near - std::chrono::days(1)}, {near + std::chrono::days(1)}};
  for (const TimeSpan& span : spans_within(event, around, zones)) {
    if (cctz::civil_minute(wall_clock_at(span.start, system_zone)) == cctz::civil_minute(shown)) return span;
  }
  return std::nullopt;
}

std::optional<Edited> find_shown(std::span<const ParsedEvent> events, std::string_view occurrence_start,
                                 const ObjectZones& zones) {
  const bool is_date = occurrence_start.size() == kFormDate.size();
  const auto shown = parse_wall_clock(occurrence_start, is_date ? kFormDate : kFormDateTime);
  if (!shown) return std::nullopt;
  // Overrides first: should one have been moved onto another occurrence, the narrower change is the safer.
  for (const bool overrides : {true, false}) {
    for (const ParsedEvent& event : events) {
      if (event.is_override != overrides) continue;
      if (const auto span = find_span_shown_at(event, *shown, zones)) return Edited{event, *span};
    }
  }
  return std::nullopt;
}

std::optional<Edited> find_series_start(std::span<const ParsedEvent> events) {
  if (events.empty()) return std::nullopt;
  const auto series = std::ranges::find(events, false, &ParsedEvent::is_override);
  const ParsedEvent& event = series == events.end() ? events.front() : *series;
  return Edited{event, span_from(event, event.start_instant)};
}

PropertyReplacements changed_texts(const ParsedEvent& stored, const DavEventWrite& event) {
  PropertyReplacements changes;
  const auto compare = [&](const std::string& name, const std::string& before, const std::string& after) {
    if (before != after) changes[name] = {text_line(name, after)};
  };
  compare("SUMMARY", stored.title, event.title);
  compare("LOCATION", stored.location, event.location);
  compare("DESCRIPTION", stored.memo, event.memo);
  return changes;
}

/// Rewrites the times of one event, and of its series when it has one.
class Retiming {
 public:
  Retiming(const Edited& edited, const EventTimes& times, const ObjectZones& zones)
      : event_(edited.event), shown_(edited.shown), times_(times), zones_(zones), system_zone_(zones.system()) {}

  /// `events` are all those of the series.
  Result<> apply(ContentObject& object, std::span<const ParsedEvent> events) const {
    if (keeps(shown_.start, times_.start) && keeps(shown_.end, times_.end)) return {};
    // Its later occurrences follow the series: only its own can move.
    if (event_.future_of && shown_.start != event_.start_instant) return fail(unmovable_series());
    const TimeForm form = form_of("DTSTART");
    if (!is_series()) return write_times(object, form, new_start(form));
    if (keeps(shown_.start, times_.start)) return write_times(object, form, event_.start.wall);

    const SeriesShift shift(event_, wall_clock_at(shown_.start, event_.start.zone), new_start(form), form, zones_);
    if (!shift.can_move()) return fail(unmovable_series());
    for (const ContentLine& line : event_.component.properties) {
      if (line.is("EXDATE") || line.is("RDATE")) object.replace_line(line, shift.shift_dates(line));
      if (line.is("RRULE")) object.replace_line(line, shift.shift_rule(line));
    }
    for (const ParsedEvent& other : events) {
      const ContentLine* line = find_property(other.component.properties, "RECURRENCE-ID");
      if (line != nullptr) object.replace_line(*line, shift.shift_dates(*line));
    }
    return write_times(object, form, shift.start());
  }

 private:
  [[nodiscard]] bool is_series() const { return event_.rule || event_.has_added_dates || !event_.overridden.empty(); }
  [[nodiscard]] bool stays_timed() const { return !times_.all_day && !event_.start.all_day(); }

  [[nodiscard]] bool keeps(Seconds shown, WallClock entered) const {
    if (times_.all_day != event_.start.all_day()) return false;
    if (times_.all_day) return Day(wall_clock_at(shown, system_zone_)) == Day(entered);
    return to_minute(shown) == times_.zone.lookup(entered).pre;
  }

  [[nodiscard]] WallClock new_start(const TimeForm& form) const { return form.wall_clock(times_.start_instant()); }

  /// A series is never put into UTC, where 09:00 would become 10:00 in summer.
  [[nodiscard]] TimeForm form_of(std::string_view property) const {
    if (times_.all_day || !(is_series() || event_.is_override)) return TimeForm::plain(times_);
    if (stays_timed()) {
      if (const auto form = stored_form(property)) return *form;
      if (const auto form = stored_form("DTSTART")) return *form;
    }
    // A series of dates has no zone, and its times stay without one: servers refuse a TZID that no VTIMEZONE defines.
    return is_series() ? TimeForm{TimeKind::Local, system_zone_, ""} : TimeForm::plain(times_);
  }

  [[nodiscard]] std::optional<TimeForm> stored_form(std::string_view property) const {
    const ContentLine* line = find_property(event_.component.properties, property);
    const auto time = line != nullptr ? parse_ical_datetime(*line, line->value(), zones_) : std::nullopt;
    if (!time || time->all_day()) return std::nullopt;
    const std::string_view parameters = line->head().substr(std::min(line->head().find(';'), line->head().size()));
    return TimeForm{time->kind, time->zone, std::string(parameters)};
  }

  /// The first day of a series may be one on which the clocks change: it must still read as it was meant.
  Result<> write_times(ContentObject& object, const TimeForm& form, WallClock start) const {
    const auto start_instant = exact_instant(start, form.zone);
    if (!start_instant) return fail(unclear_start());
    const Seconds end_instant = *start_instant + (times_.end_instant() - times_.start_instant());
    const TimeForm end_form = form_of("DTEND");
    const WallClock end = end_form.wall_clock(end_instant);
    if (exact_instant(end, end_form.zone) != end_instant) return fail(unclear_end());

    // Servers refuse a DURATION beside a DTEND.
    object.replace_component(
        event_.component,
        {{"DTSTART", {form.line("DTSTART", start)}}, {"DTEND", {end_form.line("DTEND", end)}}, {"DURATION", {}}});
    return {};
  }

  const ParsedEvent& event_;
  TimeSpan shown_;
  EventTimes times_;
  const ObjectZones& zones_;
  Zone system_zone_;
};

}  // namespace

Result<std::string> patch_vevent(std::string_view stored, const DavEventWrite& event, const EventTimes& times,
                                 const Zone& system_zone) {
  ContentObject object(stored);
  const ObjectZones zones(object, system_zone);
  // An event without a UID goes by its resource's address, as the agenda shows it: it is no version of one whose UID
  // is empty.
  std::vector<ParsedEvent> events = read_vevents(object, event.resource_id.value_or(""), zones);
  std::erase_if(events, [&](const ParsedEvent& each) { return each.uid != event.uid; });
  const auto edited =
      event.occurrence_start ? find_shown(events, *event.occurrence_start, zones) : find_series_start(events);
  if (!edited) return fail(dav_conflict());

  VELMOR_CHECK(Retiming(*edited, times, zones).apply(object, events));
  object.replace_component(edited->event.component, changed_texts(edited->event, event));
  return object.folded();
}

}  // namespace velmor::dav
