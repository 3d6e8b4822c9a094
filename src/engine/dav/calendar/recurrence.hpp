#pragma once

#include <vector>

#include "engine/dav/calendar/ical_time.hpp"
#include "engine/dav/calendar/rule.hpp"

namespace velmor::dav {

/// The instants from `from` to `to`, both included, at which a rule begun at `start` occurs, in order.
/// The start must be a time that exists in its zone.
///
/// Occurrences keep the start's wall-clock time in its zone; a day on which the clocks skip that time has none, and
/// is not counted. The work follows the length of the range, not the age of the series, and stops at 10,000 instants.
std::vector<Seconds> rule_instants(const Rule& rule, const IcalDateTime& start, Seconds from, Seconds to);

}  // namespace velmor::dav
