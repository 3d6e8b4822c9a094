#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "engine/dav/calendar/event_write.hpp"

namespace velmor::dav {

/// The stored object with what the user changed in the form, and nothing else.
///
/// The VEVENT that gave the edited occurrence is patched: an override alone, or else the whole series, which keeps its
/// zone and is shifted as that occurrence was. `dav_conflict` when the object holds no such occurrence.
Result<std::string> patch_vevent(std::string_view stored, const DavEventWrite& event, const EventTimes& times,
                                 const Zone& system_zone);

}  // namespace velmor::dav
