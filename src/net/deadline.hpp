#pragma once

#include <chrono>

namespace velmor::net {

/// The moment by which a whole step must be over, however many reads and writes it takes.
using Deadline = std::chrono::steady_clock::time_point;

inline Deadline deadline_in(std::chrono::nanoseconds limit) { return std::chrono::steady_clock::now() + limit; }

/// For a transfer that may take as long as the link needs: it fails only once no byte has moved for `stall`, or at
/// `whole`. A large message on a slow link takes minutes, and a deadline for each step would fail it however well it
/// moved.
struct Progress {
  std::chrono::nanoseconds stall;
  Deadline whole = Deadline::max();
};

}  // namespace velmor::net
