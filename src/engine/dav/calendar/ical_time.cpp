/*
 * Reads and writes iCalendar times, durations and comma-separated date lists. parse_ical_datetime
 * is the base: it pairs a wall-clock time with the zone that gives it an instant, and
 * read_date_list calls it for each item, passing periods on to read_period. Unreadable values come
 * back as nullopt, and the list reader skips them.
 */
#include "engine/dav/calendar/ical_time.hpp"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "base/text.hpp"

namespace velmor::dav {
namespace {

constexpr std::string_view kDatePattern = "YYYYMMDD";
constexpr std::string_view kDateTimePattern = "YYYYMMDDThhmmss";
constexpr std::chrono::years kMaxDuration{1000};  // Keeps the end of an event to a year of four digits.

Zone zone_of(const ContentLine& line, const ObjectZones& zones) {
  const auto name = line.parameter("TZID");
  return name ? zones.find(*name) : zones.system();
}

/// Removes a number followed by `unit` from the start of the text. Zero when there is none.
std::int64_t take_quantity(std::string_view& text, char unit) {
  // A failed match leaves the text untouched, so the caller can try the next unit or find the
  // remainder at the end.
  const std::string_view digits(text.begin(), std::ranges::find_if_not(text, is_ascii_digit));
  const auto quantity = parse_integer<std::uint32_t>(digits);
  if (!quantity || !text.substr(digits.size()).starts_with(unit)) return 0;
  text.remove_prefix(digits.size() + 1);
  return *quantity;
}

}  // namespace

std::optional<IcalDateTime> parse_ical_datetime(const ContentLine& line, std::string_view value,
                                                const ObjectZones& zones) {
  const auto read = [](std::optional<WallClock> wall, const Zone& zone, TimeKind kind) {
    return wall ? std::optional(IcalDateTime{*wall, zone, kind}) : std::nullopt;
  };
  value = trim(value);
  // The length is tested after trimming. A date takes the system zone even when the line has a
  // TZID.
  if (value.size() == kDatePattern.size()) {
    return read(parse_wall_clock(value, kDatePattern), zones.system(), TimeKind::Date);
  }
  // The suffix decides the zone, so a TZID on the same line is ignored.
  if (value.ends_with('Z') || value.ends_with('z')) {
    value.remove_suffix(1);
    return read(parse_wall_clock(value, kDateTimePattern), cctz::utc_time_zone(), TimeKind::Utc);
  }
  return read(parse_wall_clock(value, kDateTimePattern), zone_of(line, zones), TimeKind::Local);
}

std::optional<Seconds> parse_ical_instant(const ContentLine& line, std::string_view value, const ObjectZones& zones) {
  const auto time = parse_ical_datetime(line, value, zones);
  return time ? std::optional(time->instant()) : std::nullopt;
}

namespace {

/// A period ends at a time, or lasts a duration.
std::optional<DateListItem> read_period(const ContentLine& line, const IcalDateTime& start, std::string_view end_text,
                                        const ObjectZones& zones) {
  std::optional<std::chrono::seconds> length;
  if (const auto end = parse_ical_datetime(line, end_text, zones)) {
    length = end->instant() - start.instant();
  } else if (const auto duration = parse_ical_duration(end_text)) {
    // Days move the wall clock and the time part is added to the instant. From 12:00 on 29 March
    // 2025 in Europe/Paris, P1DT1H gives 23 hours to the next noon plus one hour, so the length is
    // 24 hours.
    length = ical_to_instant(start.wall + std::chrono::seconds(duration->days).count(), start.zone) + duration->time -
             start.instant();
  }
  // A period that ends at or before its start is dropped whole, its start included.
  if (!length || *length <= std::chrono::seconds(0)) return std::nullopt;
  return DateListItem{start, length};
}

}  // namespace

void read_date_list(const ContentLine& line, const ObjectZones& zones,
                    const std::function<bool(const DateListItem&)>& take) {
  for (std::string_view rest = line.value();;) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    // The rest is advanced before the item is read, so a skipped item cannot stall the loop.
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    const std::size_t slash = item.find('/');
    std::optional<DateListItem> read;
    if (const auto time = parse_ical_datetime(line, item.substr(0, slash), zones)) {
      read = slash == std::string_view::npos ? DateListItem{*time, std::nullopt}
                                             : read_period(line, *time, item.substr(slash + 1), zones);
    }
    // The last item has no comma after it and is handed over before the loop ends.
    if ((read && !take(*read)) || comma == std::string_view::npos) return;
  }
}

std::vector<DateListItem> parse_date_list(const ContentLine& line, const ObjectZones& zones, std::size_t room) {
  std::vector<DateListItem> items;
  // The callback adds an item before it counts, so without this test a room of zero would still
  // yield one.
  if (room == 0) return items;
  read_date_list(line, zones, [&](const DateListItem& item) {
    items.push_back(item);
    return items.size() < room;
  });
  return items;
}

std::optional<IcalDuration> parse_ical_duration(std::string_view value) {
  value = trim(value);
  if (value.starts_with('+')) value.remove_prefix(1);
  // A bare "P" and a "T" with nothing after it, as in "P1DT", are refused here, since the steps
  // below would read both as valid.
  if (!value.starts_with('P') || value.ends_with('P') || value.ends_with('T')) return std::nullopt;
  value.remove_prefix(1);

  IcalDuration duration;
  // Units are taken in this order only. "P1DT2H30M" gives 1 day and 9000 seconds, while "PT30M2H"
  // leaves "2H" unread and is refused below.
  duration.days += std::chrono::weeks(take_quantity(value, 'W'));
  duration.days += std::chrono::days(take_quantity(value, 'D'));
  if (value.starts_with('T')) {
    value.remove_prefix(1);
    duration.time += std::chrono::hours(take_quantity(value, 'H'));
    duration.time += std::chrono::minutes(take_quantity(value, 'M'));
    duration.time += std::chrono::seconds(take_quantity(value, 'S'));
  }
  if (!value.empty() || duration.days + duration.time > kMaxDuration) return std::nullopt;
  return duration;
}

// Nothing is converted: for Utc the caller passes a wall clock already in UTC. A Local time gets
// no suffix, so its zone has to be told elsewhere on the line.
std::string format_ical_datetime(WallClock wall, TimeKind kind) {
  std::string date = fmt::format("{:04}{:02}{:02}", wall.year(), wall.month(), wall.day());
  if (kind == TimeKind::Date) return date;
  return fmt::format("{}T{:02}{:02}{:02}{}", date, wall.hour(), wall.minute(), wall.second(),
                     kind == TimeKind::Utc ? "Z" : "");
}

std::string dav_utc_stamp(Seconds instant) {
  return format_ical_datetime(wall_clock_at(instant, cctz::utc_time_zone()), TimeKind::Utc);
}

}  // namespace velmor::dav
