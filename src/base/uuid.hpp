#pragma once

#include <string>

namespace velmor {

/// A version 4 UUID from the system's random source, hyphenated and in lower case.
std::string random_uuid();

}  // namespace velmor
