#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handle.hpp"

namespace velmor::test {

/// A child process with pipes to its input and from its output. It is killed if it outlives this object.
class Process {
 public:
  explicit Process(std::vector<std::string> command);
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() { kill(); }

  [[nodiscard]] int id() const { return id_; }

  void write(std::string_view bytes);
  void close_input() { input_.reset(); }
  /// Without its line feed; none at the end of the output.
  std::optional<std::string> read_line();
  std::string read_to_end();

  /// The exit code, or -1 after a signal.
  int wait();
  /// As `kill -9` does.
  void kill();

 private:
  int id_ = 0;
  Handle<std::FILE, std::fclose> input_;
  Handle<std::FILE, std::fclose> output_;
};

/// What some work cost when it ran in a child process of its own, which starts as a copy of this one.
struct ChildCost {
  /// The work gave true, and the child ended by itself.
  bool succeeded = false;
  /// The child's peak resident memory above what this process held when it began.
  long added_peak_kilobytes = 0;
  std::chrono::duration<double> time{};
};

/// The sanitizers make work several times slower and hold back the memory that it frees: under them, what work costs
/// tells nothing of what it costs a user.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kCostsAreTold = false;
#else
inline constexpr bool kCostsAreTold = true;
#endif

/// Runs `work` in a child, which should start no thread before it: only the calling thread is copied.
ChildCost cost_in_child(const std::function<bool()>& work);

/// The most that a running process has held in memory so far.
long peak_kilobytes_of(int process);

/// Where the build tells costs, checks that the core listed an object of `bytes` as a user needs it, within 20 s and
/// 400 MB at its peak; says what it took either way.
void expect_listed_within_bounds(std::size_t bytes, std::chrono::duration<double> time, long peak_kilobytes);

/// The output of a command, which is given `input`. Throws when it fails.
std::string run_process(std::vector<std::string> command, std::string_view input = {});

}  // namespace velmor::test
