#include "engine/dav/calendar/zones.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "base/text.hpp"

namespace velmor::dav {
namespace {

constexpr std::size_t kMaxZoneName = 64;  // The longest has 32 characters.

/// cctz opens whatever path it is given. Every IANA name begins with a capital, unlike the database's other files.
bool could_name_zone(std::string_view name) {
  const auto allowed = [](char c) { return is_ascii_alphanumeric(c) || std::string_view("/_+-").contains(c); };
  return !name.empty() && name.size() <= kMaxZoneName && name.front() >= 'A' && name.front() <= 'Z' &&
         !name.contains("//") && std::ranges::all_of(name, allowed);
}

}  // namespace

std::optional<Zone> find_zone(std::string_view name) {
  Zone zone;
  if (!could_name_zone(name) || !cctz::load_time_zone(std::string(name), &zone)) return std::nullopt;
  return zone;
}

std::optional<Seconds> ical_to_instant(WallClock wall, const Zone& zone) {
  const Zone::civil_lookup lookup = zone.lookup(wall);
  if (lookup.kind == Zone::civil_lookup::SKIPPED) return std::nullopt;
  return lookup.pre;
}

WallClock wall_clock_at(Seconds instant, const Zone& zone) { return zone.lookup(instant).cs; }

WallClock change_zone(WallClock wall, const Zone& from, const Zone& to) {
  return from == to ? wall : wall_clock_at(from.lookup(wall).pre, to);
}

std::optional<WallClock> parse_wall_clock(std::string_view text, std::string_view pattern) {
  constexpr std::string_view kFieldLetters = "YMDhms";
  if (text.size() != pattern.size()) return std::nullopt;
  std::array<int, kFieldLetters.size()> fields{};
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::size_t field = kFieldLetters.find(pattern[at]);
    if (field == std::string_view::npos) {
      if (text[at] != pattern[at]) return std::nullopt;
    } else {
      if (!is_ascii_digit(text[at])) return std::nullopt;
      fields[field] = fields[field] * 10 + (text[at] - '0');
    }
  }
  // The constructor carries what overflows, so 30 February comes out as another date.
  const WallClock wall(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
  const std::array kept{
      static_cast<int>(wall.year()), wall.month(), wall.day(), wall.hour(), wall.minute(), wall.second()};
  if (kept != fields) return std::nullopt;
  return wall;
}

}  // namespace velmor::dav
