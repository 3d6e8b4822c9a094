#pragma once

#include <chrono>
#include <functional>

namespace velmor {

/// Notices that the computer has slept: the wall clock then moves much further than the wait that spanned the sleep.
/// Connections rarely survive that, and a watcher that waits on a dead one would learn it only minutes later.
struct ResumeWatcher {
  std::function<std::chrono::system_clock::time_point()> read_wall_clock;
  /// False, which ends the watch, when the program is stopping.
  std::function<bool(std::chrono::seconds)> wait;
  std::function<void()> on_resume;

  void run() const;
};

}  // namespace velmor
