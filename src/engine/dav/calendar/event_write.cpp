/*
 * Checks an event sent by the agenda's form and writes a new one as an iCalendar object.
 * validate_event tests the texts, then reads the times as dates or as wall-clock times in the
 * form's zone, and returns them only when the end comes after the start. event_to_icalendar turns
 * those times into instants and writes them through a TimeForm, as dates or in UTC, so the object
 * needs no VTIMEZONE.
 */
#include "engine/dav/calendar/event_write.hpp"

#include <array>
#include <cstddef>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/errors.hpp"

namespace velmor::dav {
namespace {

constexpr std::size_t kMaxTitleBytes = 1024;
constexpr std::size_t kMaxLocationBytes = 2048;
constexpr std::size_t kMaxMemoBytes = 20'000;

bool has_valid_texts(const DavEventWrite& event) {
  // Sizes count bytes, so an accented letter in UTF-8 takes two or more. The memo is not tested
  // for control characters, so it may hold line breaks.
  return !trim(event.title).empty() && event.title.size() <= kMaxTitleBytes &&
         event.location.size() <= kMaxLocationBytes && event.memo.size() <= kMaxMemoBytes &&
         !any_character(event.title, is_control) && !any_character(event.location, is_control);
}

Result<EventTimes> read_dates(const DavEventWrite& event) {
  const auto start = parse_wall_clock(event.start, kFormDate);
  if (!start) return fail(invalid_configuration("Date de début invalide."));
  const auto end = parse_wall_clock(event.end, kFormDate);
  if (!end) return fail(invalid_configuration("Date de fin invalide."));
  // UTC has no clock changes, so dates need no test for missing or repeated hours.
  return EventTimes{*start, *end, cctz::utc_time_zone(), true};
}

Result<EventTimes> read_date_times(const DavEventWrite& event) {
  const auto zone = find_zone(event.time_zone);
  if (!zone) return fail(invalid_configuration("Le fuseau horaire de l’événement est invalide."));
  const auto start = parse_wall_clock(event.start, kFormDateTime);
  if (!start) return fail(invalid_configuration("Début de l’événement invalide."));
  const auto end = parse_wall_clock(event.end, kFormDateTime);
  if (!end) return fail(invalid_configuration("Fin de l’événement invalide."));
  // start_instant and end_instant take `pre` without looking at the kind, so a skipped or repeated
  // time must stop here. In Europe/Paris, 02:30 on 30 March 2025 does not exist and 02:30 on 26
  // October 2025 comes twice.
  if (zone->lookup(*start).kind != Zone::civil_lookup::UNIQUE) return fail(unclear_start());
  if (zone->lookup(*end).kind != Zone::civil_lookup::UNIQUE) return fail(unclear_end());
  return EventTimes{*start, *end, *zone, false};
}

}  // namespace

TimeForm TimeForm::plain(const EventTimes& times) {
  if (times.all_day) return {TimeKind::Date, cctz::utc_time_zone(), ";VALUE=DATE"};
  return {TimeKind::Utc, cctz::utc_time_zone(), ""};
}

std::string TimeForm::line(std::string_view name, WallClock wall) const {
  return fmt::format("{}{}:{}", name, parameters, format_ical_datetime(wall, kind));
}

EngineError unclear_start() {
  return invalid_configuration("Le début tombe dans une heure inexistante ou ambiguë du fait du changement d’heure.");
}

EngineError unclear_end() {
  return invalid_configuration("La fin tombe dans une heure inexistante ou ambiguë du fait du changement d’heure.");
}

Result<EventTimes> validate_event(const DavEventWrite& event) {
  if (!has_valid_texts(event)) return fail(invalid_configuration("Les informations de l’événement sont invalides."));
  VELMOR_TRY(auto times, event.all_day ? read_dates(event) : read_date_times(event));
  // An all-day end is exclusive: an event on 1 May alone ends on 2 May, and equal dates are
  // refused.
  if (times.end <= times.start) {
    return fail(invalid_configuration("La fin de l’événement doit être postérieure à son début."));
  }
  return times;
}

std::string event_to_icalendar(std::string_view uid, const DavEventWrite& event, const EventTimes& times, Seconds now) {
  // A start at 09:00 in Europe/Paris in July is written as 070000Z.
  const TimeForm form = TimeForm::plain(times);
  return fold_content_lines(std::to_array<std::string>({
      "BEGIN:VCALENDAR",
      "VERSION:2.0",
      "PRODID:-//Velmor Desktop//CalDAV//FR",
      "CALSCALE:GREGORIAN",
      "BEGIN:VEVENT",
      fmt::format("UID:{}", uid),
      fmt::format("DTSTAMP:{}", dav_utc_stamp(now)),
      form.line("DTSTART", form.wall_clock(times.start_instant())),
      form.line("DTEND", form.wall_clock(times.end_instant())),
      text_line("SUMMARY", event.title),
      text_line("LOCATION", event.location),
      text_line("DESCRIPTION", event.memo),
      "END:VEVENT",
      "END:VCALENDAR",
  }));
}

}  // namespace velmor::dav
