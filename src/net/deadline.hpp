#pragma once

#include <chrono>

namespace velmor::net {

/// The moment by which a whole step must be over, however many reads and writes it takes.
using Deadline = std::chrono::steady_clock::time_point;

inline Deadline deadline_in(std::chrono::nanoseconds limit) { return std::chrono::steady_clock::now() + limit; }

/// For a transfer that may take as long as the link needs: it fails only once the peer has taken no byte for `stall`.
/// A large message on a slow uplink takes minutes, and a whole deadline would fail it however well it moved.
struct Progress {
  std::chrono::nanoseconds stall;
};

}  // namespace velmor::net
