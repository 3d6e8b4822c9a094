/*
 * Builds the steps of a scripted IMAP session out of smaller ones. hears_command keeps the tag of
 * the line it read on the peer, and the completions name it as $tag, so a completion has to follow
 * the command that it answers.
 */
#include "support/imap_script.hpp"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace velmor::test {

Step hears_command(std::string command) {
  return [command = std::move(command)](Peer& peer) {
    const std::string line = peer.read_line();
    peer.tag = line.substr(0, line.find(' '));
    // The tag may be anything, but the rest must match to the letter: "a1 NOOP" passes for "NOOP",
    // "a1 noop" throws.
    if (line != peer.tag + " " + command) throw std::runtime_error(fmt::format("expected {}, got {}", command, line));
  };
}

Step answers(std::string command, const std::vector<std::string>& responses) {
  std::string answer;
  for (const std::string& response : responses) answer += response + "\r\n";
  return plays({hears_command(std::move(command)), says(answer + "$tag OK done")});
}

Step refuses(std::string command, const std::string& reason) {
  return plays({hears_command(std::move(command)), says("$tag NO " + reason)});
}

Step logs_in(const std::string& password) {
  return plays({starts_tls(), says("* OK ready"), answers(fmt::format(R"(LOGIN "alice" "{}")", password))});
}

Step names_namespaces() { return answers("NAMESPACE", {R"(* NAMESPACE (("" "/")) NIL NIL)"}); }

Step examines(const std::string& folder, int exists) {
  // For "INBOX" and 3 the untagged lines are "* 3 EXISTS" and the UIDVALIDITY, then comes the
  // tagged OK.
  return answers(fmt::format(R"(EXAMINE "{}")", folder), {fmt::format("* {} EXISTS", exists), "* OK [UIDVALIDITY 7]"});
}

NewAccount scripted_account(const ScriptedServer& server) {
  NewAccount account;
  account.email = "alice@test.invalid";
  account.imap = server.settings();
  return account;
}

}  // namespace velmor::test
