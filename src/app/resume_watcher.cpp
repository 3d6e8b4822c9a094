/*
 * Compares the wall clock before and after each wait.
 */
#include "app/resume_watcher.hpp"

namespace velmor {
namespace {

constexpr std::chrono::seconds kPeriod{20};
constexpr std::chrono::seconds kMargin{30};

}  // namespace

void ResumeWatcher::run() const {
  for (auto before = read_wall_clock(); wait(kPeriod); before = read_wall_clock()) {
    // A 20-second wait must span more than 50 seconds to count, so ordinary delays pass unnoticed.
    if (read_wall_clock() - before > kPeriod + kMargin) on_resume();
  }
}

}  // namespace velmor
