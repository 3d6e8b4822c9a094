#pragma once

#include <chrono>

namespace velmor::net {

/// The moment by which a whole step must be over, however many reads and writes it takes.
using Deadline = std::chrono::steady_clock::time_point;

inline Deadline deadline_in(std::chrono::nanoseconds limit) { return std::chrono::steady_clock::now() + limit; }

}  // namespace velmor::net
