#pragma once

#include <chrono>
#include <memory>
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
  /// Those of the RRULE lines after the first. RFC 5545 says that there should be one, but some programs write more,
  /// and the series is then the union of theirs.
  std::vector<Rule> further_rules{};
  /// It has RDATE dates. They, and those of EXDATE, are read for each period, which keeps only those that it needs.
  bool has_added_dates = false;
  /// It has a RECURRENCE-ID: it is one occurrence of a series, changed apart from the others.
  bool is_override = false;
  /// The occurrences of this series that its overrides replace.
  std::vector<IcalDateTime> overridden{};
  /// Where the first override that applies to its occurrence and all later ones begins.
  std::optional<IcalDateTime> replaced_from{};

  /// For an override with RANGE=THISANDFUTURE: the series, whose occurrences after `replaces` it moves by as much as
  /// it moved, and shows as it shows, until the next such override.
  std::shared_ptr<const ParsedEvent> future_of{};
  std::optional<IcalDateTime> replaces{};
  std::optional<IcalDateTime> replaced_until{};

  /// Whether the occurrence that begins at `occurrence` is at or after the one that a RECURRENCE-ID names. With a date
  /// or in a series of dates, the date as written is compared.
  [[nodiscard]] bool is_at_or_after(const IcalDateTime& named, Seconds occurrence) const;
};

/// The events of an object, in order. One without a readable start is left out, any other unreadable value takes its
/// default, and `default_uid` stands for a missing UID. Of two versions of one event, or of one occurrence of it, only
/// the latest is kept.
std::vector<ParsedEvent> read_vevents(const ContentObject& object, std::string_view default_uid,
                                      const ObjectZones& zones);

}  // namespace velmor::dav
