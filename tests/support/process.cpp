/*
 * Runs child processes, talks to them over pipes and measures their time and memory. Process
 * spawns a command, and wait or kill reaps it and sets its id back to 0. run_process does a whole
 * exchange with one command, while cost_in_child forks, so that the work runs on a copy of this
 * process.
 */
#include "support/process.hpp"

#include <array>
#include <csignal>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmor::test {

Process::Process(std::vector<std::string> command) {
  std::array<int, 2> to_child{};
  std::array<int, 2> from_child{};
  // Close-on-exec keeps these ends out of every child. A stray copy of a write end would hide the
  // end of input from its reader; the copies that dup2 makes below lack the flag and survive.
  if (pipe2(to_child.data(), O_CLOEXEC) != 0 || pipe2(from_child.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot create a pipe");
  }
  // From here on the handles close this side's ends, even when the constructor throws.
  input_.reset(fdopen(to_child[1], "w"));
  output_.reset(fdopen(from_child[0], "r"));

  std::vector<char*> arguments;
  arguments.reserve(command.size() + 1);
  for (auto& word : command) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  const int error = posix_spawnp(&id_, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process still held the child's write end, reading the output would never come to an
  // end.
  close(to_child[0]);
  close(from_child[1]);
  if (error != 0) throw std::runtime_error("cannot start " + command[0]);
}

void Process::write(std::string_view bytes) {
  if (bytes.empty()) return;
  (void)std::fwrite(bytes.data(), 1, bytes.size(), input_.get());
  (void)std::fflush(input_.get());
}

std::optional<std::string> Process::read_line() {
  char* buffer = nullptr;
  std::size_t capacity = 0;
  const auto length = getline(&buffer, &capacity, output_.get());
  // getline allocates the buffer, which must be freed even when it fails.
  const Handle<char, std::free> line(buffer);
  // A last line without a line feed, as a killed child may leave, counts as the end.
  if (length <= 0 || buffer[length - 1] != '\n') return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(length - 1));
}

std::string Process::read_to_end() {
  std::string output;
  std::array<char, 65536> buffer{};
  while (const auto count = std::fread(buffer.data(), 1, buffer.size(), output_.get()))
    output.append(buffer.data(), count);
  return output;
}

int Process::wait() {
  int status = 0;
  // The id is cleared so that a later kill does nothing, rather than hit a process that has since
  // got the same number.
  waitpid(std::exchange(id_, 0), &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Process::kill() {
  if (id_ == 0) return;
  ::kill(id_, SIGKILL);
  wait();
}

std::string run_process(std::vector<std::string> command, std::string_view input) {
  const std::string name = command.front();
  Process process(std::move(command));
  // Writes on a thread of its own: a child that fills its output pipe stops reading, and both
  // sides would wait forever. Declared after the process, so it is joined first.
  const std::jthread feeder([&] {
    process.write(input);
    process.close_input();
  });
  std::string output = process.read_to_end();
  if (process.wait() != 0) throw std::runtime_error(name + " failed:\n" + output);
  return output;
}

namespace {

/// What this process holds in memory now, as the child will when it starts.
long resident_kilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  // The file counts pages: 1000 pages of 4096 bytes are 4000 kB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

ChildCost cost_in_child(const std::function<bool()>& work) {
  // Taken before the fork, since the child's peak includes the pages that it starts with.
  const long before = resident_kilobytes();
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == -1) throw std::runtime_error("cannot fork");
  // _exit runs no exit handlers and does not flush the output buffers copied from the parent.
  if (child == 0) _exit(work() ? 0 : 1);
  int status = 0;
  rusage usage{};
  // Gives the usage of this child alone, not the sum over all children.
  if (wait4(child, &status, 0, &usage) != child) throw std::runtime_error("cannot wait for the child");
  return {.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0,
          .added_peak_kilobytes = usage.ru_maxrss - before,
          .time = std::chrono::steady_clock::now() - started};
}

long peak_kilobytes_of(int process) {
  std::ifstream status(fmt::format("/proc/{}/status", process));
  for (std::string field; status >> field;) {
    long kilobytes = 0;
    if (field == "VmHWM:" && status >> kilobytes) return kilobytes;
  }
  throw std::runtime_error("no peak memory for that process");
}

void expect_listed_within_bounds(std::size_t bytes, std::chrono::duration<double> time, long peak_kilobytes) {
  if (kCostsAreTold) {
    EXPECT_LT(time, std::chrono::seconds(20));
    EXPECT_LT(peak_kilobytes, 400 * 1024);
  }
  // Shifts turn bytes and kilobytes into megabytes: 104857600 >> 20 is 100.
  std::cerr << fmt::format("{} MB listed in {:.1f} s, {} MB at the peak\n", bytes >> 20, time.count(),
                           peak_kilobytes >> 10);
}

}  // namespace velmor::test
