#pragma once

#include <cstddef>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/process.hpp"
#include "support/test_program.hpp"

namespace velmor::test {

/// The core in a process of its own, velmor-drive, which can be killed and measured. It trusts the test servers, and
/// starts without any password. Any thread may call.
class Driver {
 public:
  /// The code of the failure that a call gets when the process ends before it has answered.
  static constexpr const char* kEnded = "ended";

  /// `launcher` is a command that ends by executing its arguments.
  explicit Driver(const std::filesystem::path& profile, std::vector<std::string> launcher = {});
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;
  ~Driver() { kill(); }

  [[nodiscard]] int id() const { return process_.id(); }

  std::future<Reply> start(const std::string& command, const Json& arguments = Json::object());
  Reply call(const std::string& command, const Json& arguments = Json::object()) {
    return start(command, arguments).get();
  }
  /// The result of a call that must succeed; throws when it fails.
  Json ok(const std::string& command, const Json& arguments = Json::object());

  /// Gives the new account's id.
  std::string add_account(const NewAccount& account);

  void kill() { process_.kill(); }
  /// Ends its input, and gives its exit code.
  int quit();

 private:
  void read_answers();

  Process process_;
  /// Never held with `calls_lock_`: a write may have to wait until answers have been read.
  std::mutex input_lock_;
  std::mutex calls_lock_;
  std::map<std::size_t, std::promise<Reply>> unanswered_;
  std::size_t last_call_ = 0;
  bool ended_ = false;
  std::jthread reader_{[this] { read_answers(); }};
};

}  // namespace velmor::test
