#pragma once

#include <functional>
#include <string>

#include "commands/command.hpp"

namespace velmor {

/// One call from a window whose page is the program's own; the host has made sure of that.
struct Invocation {
  std::string window;
  std::string command;
  /// A JSON object.
  std::string arguments;
  /// These two may be called from any thread. `answer` is called once, after the last progress message.
  std::function<void(Answer)> answer;
  ProgressSink progress;
};

/// Checks the window's permission, finds the command, and runs it: at once when it is synchronous, else as a task.
class Dispatcher {
 public:
  explicit Dispatcher(Engine& engine);

  void invoke_handler(Invocation invocation) const;

 private:
  Engine& engine_;
  CommandTable table_;
};

}  // namespace velmor
