#include "base/fifo_lock.hpp"

namespace velmor {

void FifoLock::lock() {
  std::unique_lock guard(mutex_);
  const std::uint64_t ticket = next_ticket_++;
  turn_changed_.wait(guard, [&] { return serving_ == ticket; });
}

void FifoLock::unlock() {
  // Notified under the mutex: the next holder may destroy the lock.
  const std::scoped_lock guard(mutex_);
  ++serving_;
  turn_changed_.notify_all();
}

std::unique_lock<FifoLock> KeyedLocks::acquire(std::string_view key) {
  std::unique_lock guard(mutex_);
  FifoLock& lock = locks_[std::string(key)];
  guard.unlock();
  return std::unique_lock(lock);
}

}  // namespace velmor
