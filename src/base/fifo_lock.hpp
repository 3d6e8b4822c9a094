#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace velmor {

/// A lock that serves in order of arrival, which `std::mutex` does not. It may be held across network waits: a loop
/// that takes it for each batch lets every other waiter in between two batches.
class FifoLock {
 public:
  void lock();
  void unlock();

 private:
  std::mutex mutex_;
  std::condition_variable turn_changed_;
  std::uint64_t next_ticket_ = 0;
  std::uint64_t serving_ = 0;
};

/// One `FifoLock` for each key, such as an account id, made on first use.
class KeyedLocks {
 public:
  [[nodiscard]] std::unique_lock<FifoLock> acquire(std::string_view key);

 private:
  std::mutex mutex_;
  std::map<std::string, FifoLock, std::less<>> locks_;
};

}  // namespace velmor
