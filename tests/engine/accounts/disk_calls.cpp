/*
 * Stands between the engine and the C library: each function below notes its call in one shared
 * list, then hands it to the real function. A DiskCalls empties the list and turns the noting on,
 * and its end turns it off. As the list and the switch are shared by the whole process, two that
 * overlap would disturb each other.
 */
#include "engine/accounts/disk_calls.hpp"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include <dlfcn.h>
#include <unistd.h>

namespace velmor::test {
namespace {

std::atomic_bool recording = false;
std::mutex calls_lock;
std::vector<std::string> calls;

void record(std::string call) {
  if (!recording) return;
  const std::scoped_lock guard(calls_lock);
  calls.push_back(std::move(call));
}

// On Linux this link names the file behind a descriptor; a failed read gives an empty path.
std::string path_of(int file) {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(file), error).string();
}

// The weak form accepts a path whose last part does not exist yet, as a rename's target may not.
std::string resolved(const char* path) {
  std::error_code error;
  return std::filesystem::weakly_canonical(path, error).string();
}

template <typename Function>
Function* next(const char* name) {
  // Looks past this executable's own definition, which would otherwise call itself without end.
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

DiskCalls::DiskCalls() {
  const std::scoped_lock guard(calls_lock);
  calls.clear();
  recording = true;
}

DiskCalls::~DiskCalls() { recording = false; }

std::vector<std::string> DiskCalls::taken() const {
  const std::scoped_lock guard(calls_lock);
  return calls;
}

}  // namespace velmor::test

// The C library's declarations name their parameters in its own reserved way.
// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
extern "C" {

int fsync(int file) {
  // Noted before the call, so a flush that fails is in the list too, unlike a rename.
  velmor::test::record("flush " + velmor::test::path_of(file));
  static auto* const real = velmor::test::next<int(int)>("fsync");
  return real(file);
}

int fdatasync(int file) {
  velmor::test::record("flush " + velmor::test::path_of(file));
  static auto* const real = velmor::test::next<int(int)>("fdatasync");
  return real(file);
}

int rename(const char* from, const char* to) noexcept {
  static auto* const real = velmor::test::next<int(const char*, const char*)>("rename");
  // Spares the work on the paths while nothing is recorded.
  if (!velmor::test::recording) return real(from, to);
  // Resolved before the rename, while the source still exists.
  const std::string call = "rename " + velmor::test::resolved(from) + " " + velmor::test::resolved(to);
  const int result = real(from, to);
  if (result == 0) velmor::test::record(call);
  return result;
}
}
// NOLINTEND(readability-inconsistent-declaration-parameter-name)
