#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <stop_token>
#include <thread>

namespace velmor {

/// Runs each task at once, on an idle thread or a new one: tasks block on the network, so none may queue behind
/// another. A thread that stays idle ends.
class TaskPool {
 public:
  using Task = std::move_only_function<void()>;

  explicit TaskPool(std::chrono::milliseconds idle_limit = std::chrono::seconds(10)) : idle_limit_(idle_limit) {}
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  ~TaskPool() { shut_down(); }

  /// Does nothing once the pool is shutting down.
  void spawn(Task task);

  /// Requested when the pool shuts down. Every wait of a task must watch it.
  [[nodiscard]] std::stop_token stop_token() const { return stop_.get_token(); }

  /// Requests the stop and waits for the tasks already spawned. Not to be called from one of them.
  void shut_down();

 private:
  using Threads = std::list<std::jthread>;

  void work(Threads::iterator self);

  const std::chrono::milliseconds idle_limit_;
  std::stop_source stop_;
  std::mutex mutex_;
  std::condition_variable work_arrived_;
  std::condition_variable thread_ended_;
  std::deque<Task> waiting_;
  Threads running_;
  Threads ended_;
  std::size_t idle_ = 0;
  bool closing_ = false;
};

/// Waits for the duration. False when the stop came first.
bool sleep_for(std::chrono::nanoseconds duration, const std::stop_token& stop);

}  // namespace velmor
