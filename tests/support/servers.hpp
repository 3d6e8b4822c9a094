#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/accounts/account.hpp"
#include "support/temp_dir.hpp"

namespace velmor::test {

/// Real Dovecot and Radicale servers on loopback, for as long as this object lives. The options and the keys are those
/// of servers.sh. Their certificate is the one that `trusted_tls` accepts.
class Servers {
 public:
  static constexpr const char* kUser = "alice@test.invalid";
  static constexpr const char* kOtherUser = "bob@test.invalid";
  static constexpr const char* kPassword = "secret";

  explicit Servers(std::vector<std::string> options = {"--only", "mail"});
  Servers(const Servers&) = delete;
  Servers& operator=(const Servers&) = delete;
  ~Servers();

  /// An outage: `start` brings the same data back on the same ports.
  void stop();
  void start();
  /// Drops the connections of that user on the main server, which goes on.
  void kick(const std::string& user = kUser) const;

  [[nodiscard]] const std::string& value(const std::string& key) const { return values_.at(key); }
  [[nodiscard]] std::uint16_t port(const std::string& key) const;

  /// An account of that user on these servers, with CalDAV and CardDAV off but their address filled in.
  [[nodiscard]] NewAccount account(SecurityMode security = SecurityMode::Tls, const std::string& user = kUser) const;

 private:
  TempDir folder_;
  std::vector<std::string> options_;
  std::map<std::string, std::string> values_;
};

}  // namespace velmor::test
