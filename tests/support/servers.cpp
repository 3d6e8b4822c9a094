/*
 * Runs a shell script that starts and stops real servers, and turns what it prints into ports and
 * account settings. `start` fills `values_`, from which `port` and `account` take their answers,
 * and every call of the script names the same temporary folder.
 */
#include "support/servers.hpp"

#include <utility>

#include <unistd.h>

#include "base/text.hpp"
#include "support/certificates.hpp"
#include "support/process.hpp"

namespace velmor::test {
namespace {

constexpr const char* kScript = VELMOR_SOURCE_DIR "/tests/support/servers.sh";

}  // namespace

Servers::Servers(std::vector<std::string> options) : options_(std::move(options)) {
  std::filesystem::copy(certificate_folder(), folder_.path());
  start();
}

// Members are destroyed after this body, so the servers are told to stop while their folder still
// exists.
Servers::~Servers() { Process({kScript, "stop", folder_.path()}).wait(); }

void Servers::stop() { run_process({kScript, "stop", folder_.path()}); }

void Servers::start() {
  std::vector<std::string> command{kScript, "start", folder_.path(), "--owner", std::to_string(getpid())};
  command.insert(command.end(), options_.begin(), options_.end());
  const std::string printed = run_process(std::move(command));
  for (const auto line : split(trim(printed), "\n")) {
    const auto equals = line.find('=');
    // Splits at the first "=", so a value may contain more of them. A restart overwrites the
    // earlier values.
    values_[std::string(line.substr(0, equals))] = line.substr(equals + 1);
  }
}

void Servers::kick(const std::string& user) const { run_process({kScript, "kick", folder_.path(), user}); }

std::uint16_t Servers::port(const std::string& key) const { return static_cast<std::uint16_t>(std::stoi(value(key))); }

NewAccount Servers::account(SecurityMode security, const std::string& user) const {
  // For IMAP this gives the key "IMAP_TLS_PORT" with `Tls`, and "IMAP_STARTTLS_PORT" with any
  // other mode.
  const std::string mode = security == SecurityMode::Tls ? "_TLS_PORT" : "_STARTTLS_PORT";
  const DavSettings dav{.enabled = false, .base_url = "https://localhost:" + value("DAV_PORT") + "/"};
  return {
      .display_name = user.substr(0, user.find('@')),
      .email = user,
      .imap = {"localhost", port("IMAP" + mode), security, user},
      .smtp = SmtpSettings{.host = "localhost", .port = port("SMTP" + mode), .security = security},
      .caldav = dav,
      .carddav = dav,
  };
}

}  // namespace velmor::test
