/*
 * Checks that the pool does not make one task wait for another to end, that shutting down ends its
 * waits, and that keyed locks serve a waiter in its turn.
 */
#include "base/task_pool.hpp"

#include <atomic>
#include <latch>

#include "base/fifo_lock.hpp"
#include "support/matchers.hpp"

namespace velmor::test {
namespace {

using namespace std::chrono_literals;

TEST(TaskPool, RunsEveryTaskAtOnceEvenAsIdleThreadsEnd) {
  TaskPool pool(0ms);
  for (int round = 0; round < 20; ++round) {
    // Thirty tasks and this thread: nobody passes until all 31 have arrived, so a task left in a
    // queue would hang the round.
    const auto together = std::make_shared<std::latch>(31);
    for (int task = 0; task < 30; ++task) pool.spawn([together] { together->arrive_and_wait(); });
    together->arrive_and_wait();
  }
}

TEST(TaskPool, ShuttingDownInterruptsWaitsAndRefusesNewTasks) {
  TaskPool pool;
  std::atomic<int> interrupted = 0;
  const auto wait = [&] { interrupted += sleep_for(1h, pool.stop_token()) ? 0 : 1; };
  pool.spawn(wait);
  pool.shut_down();
  pool.spawn(wait);
  pool.shut_down();
  // The second spawn comes after the shutdown and does not run, hence 1.
  EXPECT_EQ(interrupted, 1);
}

TEST(KeyedLocks, LetAWaiterInBetweenTheTurnsOfALoopAndLeaveOtherKeysFree) {
  KeyedLocks locks;
  bool served = false;
  auto turn = locks.acquire("a");
  EXPECT_TRUE(locks.acquire("b").owns_lock());
  const std::jthread waiter([&] {
    const auto held = locks.acquire("a");
    served = true;
  });
  // The flag is read while turn is held and set under the same key, so a plain bool will do.
  while (!served) {
    turn.unlock();
    turn.lock();
  }
}

}  // namespace
}  // namespace velmor::test
