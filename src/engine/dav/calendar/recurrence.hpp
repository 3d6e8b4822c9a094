#pragma once

#include <cstddef>
#include <vector>

#include "engine/dav/calendar/ical_time.hpp"
#include "engine/dav/calendar/rule.hpp"

namespace velmor::dav {

/// What one rule of an event may give, and what its RDATE dates may add to it: the earliest that its EXDATE leaves.
inline constexpr std::size_t kMaxInstants = 10'000;
/// What one period of a rule may hold: a rule that names more in one year, month, week or day is not followed. It
/// bounds the memory of an expansion to a few megabytes.
inline constexpr std::size_t kMaxTimesInPeriod = 100'000;

/// The instants from `from` to `to`, both included, at which the series of `start` and `rule` begins, in order. The
/// start is always the first occurrence, and counts as one.
///
/// Occurrences keep the start's wall-clock time in its zone, read as RFC 5545 says when the clocks change. The work
/// follows the length of the range, not the age of the series, and stops at 10,000 instants.
std::vector<Seconds> rule_instants(const Rule& rule, const IcalDateTime& start, Seconds from, Seconds to);

}  // namespace velmor::dav
