/*
 * Carries IMAP commands from a program to a real server, and records each one while a hook decides
 * whether to cut the connection. The front server runs serve, which takes connections in turn
 * until closing_ is set, and each relayed one gets an ImapWire of its own. lock_ guards the hook
 * and the recorded commands.
 */
#include "support/imap_relay.hpp"

#include <stdexcept>
#include <utility>

#include "support/imap_client.hpp"

namespace velmor::test {

ImapRelay::ImapRelay(const Servers& servers, std::string port)
    : servers_(servers), port_(std::move(port)), front_({[this](Peer& program) { serve(program); }}) {}

ImapRelay::~ImapRelay() {
  // Must come before the connection below, since serve looks at it only between connections.
  closing_ = true;
  // A last, empty connection ends the wait for the next one.
  (void)net::Stream::connect("127.0.0.1", front_.port(), net::deadline_in(std::chrono::seconds(10)), {});
}

NewAccount ImapRelay::account() const {
  NewAccount account = servers_.account();
  account.imap.port = front_.port();
  return account;
}

void ImapRelay::on_command(Hook hook) {
  const std::scoped_lock lock(lock_);
  hook_ = std::move(hook);
}

std::vector<std::string> ImapRelay::take_commands(std::string_view containing) {
  const std::scoped_lock lock(lock_);
  // Commands without the text are dropped too, not kept for a later call.
  std::erase_if(commands_, [&](const std::string& command) { return !command.contains(containing); });
  return std::exchange(commands_, {});
}

void ImapRelay::serve(Peer& program) {
  while (!closing_) {
    try {
      if (program.start_tls()) relay_connection(program);
      program.hang_up();
    } catch (const std::runtime_error&) {
      // One side has closed, or the program has been silent for long: it is free to connect again.
      if (program.is_connected()) program.hang_up();
    }
  }
}

void ImapRelay::relay_connection(Peer& program) {
  ImapWire server(servers_, port_);
  program.write(server.read_response());
  while (true) {
    const std::string line = program.read_line();
    // Keeps the space: "a1 NOOP" splits into "a1 " and "NOOP".
    const std::string tag = line.substr(0, line.find(' ') + 1);
    const Fate fate = fate_of(line.substr(tag.size()));
    if (fate == Fate::CutBefore) return;
    server.write(line + "\r\n");
    std::string answer;
    for (std::string last; !last.starts_with(tag);) answer += last = server.read_response();
    // The tagged response has been read by now, so the server is done with the command.
    if (fate == Fate::CutAfter) return;
    program.write(answer);
  }
}

ImapRelay::Fate ImapRelay::fate_of(const std::string& command) {
  const std::scoped_lock lock(lock_);
  commands_.push_back(command);
  // Runs with lock_ held, so a hook must not call on_command or take_commands.
  return hook_ ? hook_(command) : Fate::Pass;
}

}  // namespace velmor::test
