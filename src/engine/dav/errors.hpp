#pragma once

#include <string>

#include "base/error.hpp"

/// The failures that several steps of the calendar and contact code raise.
namespace velmor::dav {

/// What the user edited is not the version that the server holds.
EngineError dav_conflict();
EngineError dav_protocol(std::string message);

}  // namespace velmor::dav
