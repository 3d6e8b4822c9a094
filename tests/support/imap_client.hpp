#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/stream.hpp"
#include "support/servers.hpp"

namespace velmor::test {

/// A connection to Dovecot, line by line, that shares no IMAP code with the program. A failure throws.
class ImapWire {
 public:
  explicit ImapWire(const Servers& servers, const std::string& port = "IMAP_TLS_PORT");

  void write(std::string_view bytes);
  /// With its CR LF, and with the literals that it announces.
  std::string read_response();

 private:
  void receive();

  net::Stream stream_;
  std::string unread_;
};

/// The user's other mail program: it prepares a mailbox, changes it behind the program's back, and sees what is there.
/// Folder names are in modified UTF-7.
class ImapClient {
 public:
  explicit ImapClient(const Servers& servers, const std::string& user = Servers::kUser,
                      const std::string& port = "IMAP_TLS_PORT");

  /// All that the server answers. Throws unless the command succeeds.
  std::string command(const std::string& text);

  /// In one command, so that a thousand messages are quick.
  void append(const std::string& folder, const std::vector<std::string>& messages);
  /// The UIDs, ascending. The folder stays selected.
  std::vector<std::uint32_t> search(const std::string& folder, const std::string& criteria = "ALL");
  void expunge(const std::string& folder, std::uint32_t uid);

 private:
  ImapWire wire_;
};

}  // namespace velmor::test
