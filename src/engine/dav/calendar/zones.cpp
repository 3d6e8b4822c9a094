#include "engine/dav/calendar/zones.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <unicode/ucal.h>
#include <unicode/ustring.h>

#include "base/text.hpp"

namespace velmor::dav {
namespace {

constexpr std::size_t kMaxZoneName = 64;  // The longest has 32 characters.
/// America/Argentina/Buenos_Aires has the most.
constexpr std::size_t kMaxZoneNameSegments = 3;

/// cctz opens whatever path it is given. Every IANA name begins with a capital, unlike the database's other files.
bool could_name_zone(std::string_view name) {
  const auto allowed = [](char c) { return is_ascii_alphanumeric(c) || std::string_view("/_+-").contains(c); };
  return !name.empty() && name.size() <= kMaxZoneName && name.front() >= 'A' && name.front() <= 'Z' &&
         !name.contains("//") && std::ranges::all_of(name, allowed);
}

std::string_view without_quotes(std::string_view name) {
  name = trim(name);
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  return trim(name);
}

/// Such as "Romance Standard Time", as the office servers write it, through the table that ICU keeps.
std::optional<Zone> find_windows_zone(std::string_view name) {
  if (name.empty() || name.size() > kMaxZoneName ||
      !std::ranges::all_of(name, [](char c) { return c >= ' ' && c <= '~'; })) {
    return std::nullopt;
  }
  const std::u16string windows = to_utf16(name);
  std::array<char16_t, kMaxZoneName + 1> iana{};
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length = ucal_getTimeZoneIDForWindowsID(windows.data(), static_cast<std::int32_t>(windows.size()),
                                                             nullptr, iana.data(), kMaxZoneName, &status);
  if (U_FAILURE(status) || length <= 0 || length > static_cast<std::int32_t>(kMaxZoneName)) return std::nullopt;
  std::string found;
  for (std::int32_t at = 0; at < length; ++at) {
    if (iana[at] > 0x7F) return std::nullopt;
    found.push_back(static_cast<char>(iana[at]));
  }
  return find_zone(found);
}

/// The longest ending of a few segments that names a zone, in a name with a prefix.
std::optional<Zone> find_zone_after_prefix(std::string_view name) {
  std::vector<std::size_t> slashes;
  for (std::size_t at = name.find('/'); at != std::string_view::npos; at = name.find('/', at + 1))
    slashes.push_back(at);
  // The ending needs an Area and a City, and something before them.
  for (std::size_t segments = kMaxZoneNameSegments; segments >= 2; --segments) {
    if (slashes.size() < segments) continue;
    if (auto zone = find_zone(name.substr(slashes[slashes.size() - segments] + 1))) return zone;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Zone> find_zone(std::string_view name) {
  cctz::time_zone zone;
  if (!could_name_zone(name) || !cctz::load_time_zone(std::string(name), &zone)) return std::nullopt;
  return Zone(zone);
}

std::optional<Zone> find_named_zone(std::string_view tzid) {
  const std::string_view name = without_quotes(tzid);
  if (auto zone = find_zone(name)) return zone;
  if (auto zone = find_windows_zone(name)) return zone;
  return find_zone_after_prefix(name);
}

Seconds ical_to_instant(WallClock wall, const Zone& zone) { return zone.lookup(wall).pre; }

std::optional<Seconds> exact_instant(WallClock wall, const Zone& zone) {
  const Zone::civil_lookup lookup = zone.lookup(wall);
  if (lookup.kind == Zone::civil_lookup::SKIPPED) return std::nullopt;
  return lookup.pre;
}

WallClock wall_clock_at(Seconds instant, const Zone& zone) { return zone.lookup(instant).cs; }

WallClock change_zone(WallClock wall, const Zone& from, const Zone& to) {
  return from == to ? wall : wall_clock_at(ical_to_instant(wall, from), to);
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
