#pragma once

#include <chrono>
#include <functional>

#include "engine/journal.hpp"

namespace velmor {

/// Gives a manual rule job that was told to stop the time to record what it has done, but no more than ten seconds.
struct QuitWait {
  std::function<bool()> job_blocks_quit;
  /// False, which ends the wait, when the program is stopping anyway.
  std::function<bool(std::chrono::milliseconds)> wait;
  Journal& journal;

  void run() const;
};

}  // namespace velmor
