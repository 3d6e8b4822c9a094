#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/dav/calendar/zones.hpp"
#include "engine/dav/content/content_object.hpp"

namespace velmor::dav {

/// The zones that the TZIDs of one calendar object name.
class ObjectZones {
 public:
  /// For lines that come from no object, or from one without VTIMEZONE.
  explicit ObjectZones(Zone system_zone) : system_(std::move(system_zone)) {}
  /// Reads the object's VTIMEZONE components: their STANDARD and DAYLIGHT offsets, onsets and rules.
  ObjectZones(const ContentObject& object, Zone system_zone);

  /// By the name alone (`find_named_zone`), else by the object's VTIMEZONE of that TZID, else the system zone.
  [[nodiscard]] Zone find(std::string_view tzid) const;
  [[nodiscard]] const Zone& system() const { return system_; }

 private:
  Zone system_;
  std::map<std::string, Zone, std::less<>> defined_;
};

}  // namespace velmor::dav
