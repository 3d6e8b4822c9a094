#pragma once

#include <optional>
#include <string_view>

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

#include "base/time.hpp"

/// Wall clocks and time zones, from the system's IANA database. The machine's own zone is always handed in.
namespace velmor::dav {

using Zone = cctz::time_zone;
/// A date and a time of day, in no zone.
using WallClock = cctz::civil_second;
using Day = cctz::civil_day;

/// From `start` included to `end` excluded. Nothing requires the start to come first.
struct Window {
  Timestamp start;
  Timestamp end;
};

/// The zone or link of exactly that name. The name may come from a server: it never reaches outside the database.
std::optional<Zone> find_zone(std::string_view name);

/// The earlier instant when the clocks show that time twice; none when they skip it.
std::optional<Seconds> ical_to_instant(WallClock wall, const Zone& zone);

WallClock wall_clock_at(Seconds instant, const Zone& zone);

/// What the clocks of `to` show when those of `from` show `wall`.
WallClock change_zone(WallClock wall, const Zone& from, const Zone& to);

/// Reads a real date and time laid out exactly as `pattern`, in which Y, M, D, h, m and s each stand for one digit.
std::optional<WallClock> parse_wall_clock(std::string_view text, std::string_view pattern);

}  // namespace velmor::dav
