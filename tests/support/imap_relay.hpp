#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "support/scripted_server.hpp"
#include "support/servers.hpp"

namespace velmor::test {

/// Stands between the program and Dovecot, one connection at a time, to see each command, to act at a chosen one and to
/// cut the connection there. It carries neither IDLE nor a client's literals. It must outlive the program.
class ImapRelay {
 public:
  enum class Fate {
    Pass,
    /// The server never sees the command.
    CutBefore,
    /// The server carries the command out, but its answer is lost.
    CutAfter,
  };

  /// Runs on the relay's thread while the program waits. The command comes without its tag.
  using Hook = std::function<Fate(const std::string& command)>;

  explicit ImapRelay(const Servers& servers, std::string port = "IMAP_TLS_PORT");
  ImapRelay(const ImapRelay&) = delete;
  ImapRelay& operator=(const ImapRelay&) = delete;
  ~ImapRelay();

  /// An account of the servers that goes through the relay.
  [[nodiscard]] NewAccount account() const;

  /// Replaces the hook. Without one, every command passes.
  void on_command(Hook hook);
  /// The commands since the last call that contain the text.
  std::vector<std::string> take_commands(std::string_view containing = {});

 private:
  void serve(Peer& program);
  void relay_connection(Peer& program);
  Fate fate_of(const std::string& command);

  const Servers& servers_;
  const std::string port_;
  std::mutex lock_;
  Hook hook_;
  std::vector<std::string> commands_;
  std::atomic<bool> closing_ = false;
  ScriptedServer front_;
};

}  // namespace velmor::test
