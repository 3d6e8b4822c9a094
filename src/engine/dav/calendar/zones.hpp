#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

#include "base/time.hpp"

/// Wall clocks and time zones: those of the system's IANA database, and those that a calendar object defines itself.
/// The machine's own zone is always handed in.
namespace velmor::dav {

/// A date and a time of day, in no zone.
using WallClock = cctz::civil_second;
using Day = cctz::civil_day;

/// The offsets of a zone that no database holds, such as one that a VTIMEZONE defines.
class ZoneRules {
 public:
  ZoneRules() = default;
  ZoneRules(const ZoneRules&) = delete;
  ZoneRules& operator=(const ZoneRules&) = delete;
  virtual ~ZoneRules() = default;

  [[nodiscard]] virtual cctz::time_zone::civil_lookup lookup(WallClock wall) const = 0;
  [[nodiscard]] virtual cctz::time_zone::absolute_lookup lookup(Seconds instant) const = 0;
};

/// A zone of the database, or one of given rules. Copies are cheap and share the rules.
class Zone {
 public:
  using civil_lookup = cctz::time_zone::civil_lookup;
  using absolute_lookup = cctz::time_zone::absolute_lookup;

  Zone() = default;
  // NOLINTNEXTLINE(google-explicit-constructor): every zone of the database is one.
  Zone(cctz::time_zone zone) : zone_(zone) {}
  explicit Zone(std::shared_ptr<const ZoneRules> rules) : rules_(std::move(rules)) {}

  [[nodiscard]] civil_lookup lookup(WallClock wall) const { return rules_ ? rules_->lookup(wall) : zone_.lookup(wall); }
  [[nodiscard]] absolute_lookup lookup(Seconds instant) const {
    return rules_ ? rules_->lookup(instant) : zone_.lookup(instant);
  }

  bool operator==(const Zone& other) const { return zone_ == other.zone_ && rules_ == other.rules_; }

 private:
  cctz::time_zone zone_;
  std::shared_ptr<const ZoneRules> rules_;
};

/// From `start` included to `end` excluded. Nothing requires the start to come first.
struct Window {
  Timestamp start;
  Timestamp end;
};

/// The zone or link of exactly that name. The name may come from a server: it never reaches outside the database.
std::optional<Zone> find_zone(std::string_view name);

/// The zone that a TZID names without the help of its object: the name without its quotes, as it stands in the
/// database, as a Windows name, or as the Area/City that ends a name with a prefix, such as
/// "/mozilla.org/20050126_1/America/New_York".
std::optional<Zone> find_named_zone(std::string_view tzid);

/// As RFC 5545 reads a local time: a time that the clocks skip takes the offset in force before the change, so that
/// 02:30 becomes 03:30 when they go forward at 02:00; a time that they show twice is the first.
Seconds ical_to_instant(WallClock wall, const Zone& zone);

/// The instant of a time that the clocks do not skip; the first when they show it twice.
std::optional<Seconds> exact_instant(WallClock wall, const Zone& zone);

WallClock wall_clock_at(Seconds instant, const Zone& zone);

/// What the clocks of `to` show when those of `from` show `wall`.
WallClock change_zone(WallClock wall, const Zone& from, const Zone& to);

/// Reads a real date and time laid out exactly as `pattern`, in which Y, M, D, h, m and s each stand for one digit.
std::optional<WallClock> parse_wall_clock(std::string_view text, std::string_view pattern);

}  // namespace velmor::dav
