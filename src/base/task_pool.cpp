/*
 * Runs tasks on threads that take them from one queue under `mutex_`, which guards the two thread
 * lists and the idle count as well. A thread stays in `running_` until it finds no task, then
 * moves itself to `ended_`, where a later spawn, another ending thread or the shutdown joins it.
 */
#include "base/task_pool.hpp"

#include <utility>

namespace velmor {

void TaskPool::spawn(Task task) {
  Threads ended;  // Joined after the lock is released.
  const std::scoped_lock guard(mutex_);
  if (closing_) return;
  ended.swap(ended_);
  waiting_.push_back(std::move(task));
  // A new thread counts as idle until it takes its first task. With one idle thread and two
  // waiting tasks, 1 >= 2 fails, so a second thread starts.
  if (idle_ >= waiting_.size()) return work_arrived_.notify_one();
  ++idle_;
  const auto thread = running_.emplace(running_.end());
  *thread = std::jthread([this, thread] { work(thread); });
}

void TaskPool::shut_down() {
  stop_.request_stop();
  Threads ended;
  std::unique_lock guard(mutex_);
  closing_ = true;
  work_arrived_.notify_all();
  thread_ended_.wait(guard, [this] { return running_.empty(); });
  ended.swap(ended_);
}

void TaskPool::work(Threads::iterator self) {
  std::unique_lock guard(mutex_);
  while (true) {
    work_arrived_.wait_for(guard, idle_limit_, [this] { return closing_ || !waiting_.empty(); });
    --idle_;
    if (waiting_.empty()) break;
    Task task = std::move(waiting_.front());
    waiting_.pop_front();
    guard.unlock();
    std::exchange(task, nullptr)();
    guard.lock();
    ++idle_;
  }
  // A thread cannot join itself: it joins those that ended before it, and leaves itself to the next.
  const Threads earlier = std::exchange(ended_, {});
  ended_.splice(ended_.end(), running_, self);
  thread_ended_.notify_all();
  guard.unlock();
}

bool sleep_for(std::chrono::nanoseconds duration, const std::stop_token& stop) {
  std::mutex mutex;
  std::unique_lock guard(mutex);
  std::condition_variable_any().wait_for(guard, stop, duration, [] { return false; });
  return !stop.stop_requested();
}

}  // namespace velmor
