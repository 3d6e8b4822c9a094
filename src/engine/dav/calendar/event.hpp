#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dav/calendar/ical_time.hpp"
#include "engine/dav/calendar/rule.hpp"
#include "engine/dav/content/content_object.hpp"

namespace velmor::dav {

/// What one VEVENT says. Its lines are views into the `ContentObject` that it was read from.
struct ParsedEvent {
  Component component{};
  std::string uid{};
  std::string title{};
  std::string location{};
  std::string memo{};
  IcalDateTime start{};
  Seconds start_instant{};
  /// At least a minute.
  std::chrono::seconds duration{};
  /// The length of an all-day event: at least one.
  std::chrono::days span_days{};
  std::optional<Rule> rule{};
  std::vector<Seconds> excluded{};
  std::vector<Seconds> added{};
  /// It has a RECURRENCE-ID: it is one occurrence of a series, changed apart from the others.
  bool is_override = false;
  /// The starts of this series that its overrides replace.
  std::vector<Seconds> overridden{};
};

/// The events of an object, in order. One without a readable start is left out, any other unreadable value takes its
/// default, and `default_uid` stands for a missing UID.
std::vector<ParsedEvent> read_vevents(const ContentObject& object, std::string_view default_uid,
                                      const ObjectZones& zones);

}  // namespace velmor::dav
