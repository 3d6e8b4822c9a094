/*
 * Feeds the watcher a wall clock that jumps by a chosen span at each wait, and records which spans
 * it takes for a sleep.
 */
#include "app/resume_watcher.hpp"

#include <array>
#include <vector>

#include <gmock/gmock.h>

namespace velmor {
namespace {

using namespace std::chrono_literals;

TEST(ResumeWatcher, ActsOnlyWhenAWaitSpannedMoreThanFiftySeconds) {
  // 50 s is still no sleep and 51 s is one; -1h is a clock set back, which must not count. After
  // the sixth span the wait returns false, which ends the run.
  const std::array<std::chrono::seconds, 6> spans{20s, 50s, 51s, -1h, 20s, 8h};
  std::chrono::system_clock::time_point now;
  std::size_t waits = 0;
  std::vector<std::chrono::seconds> resumed_after;
  const auto wait = [&](std::chrono::seconds period) {
    EXPECT_EQ(period, 20s);
    if (waits == spans.size()) return false;
    now += spans.at(waits++);
    return true;
  };
  const auto on_resume = [&] {
    resumed_after.push_back(spans.at(waits - 1));
    now += 5min;  // A slow restart is not another sleep.
  };

  ResumeWatcher{.read_wall_clock = [&] { return now; }, .wait = wait, .on_resume = on_resume}.run();

  EXPECT_THAT(resumed_after, testing::ElementsAre(51s, 8h));
}

}  // namespace
}  // namespace velmor
