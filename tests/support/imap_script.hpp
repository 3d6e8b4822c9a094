#pragma once

#include <string>
#include <vector>

#include "support/scripted_server.hpp"

/// Steps for a `ScriptedServer` that plays an IMAP server.
namespace velmor::test {

/// Reads exactly this command, after its tag.
Step hears_command(std::string command);
/// Reads exactly this command, and completes it with OK after the untagged responses.
Step answers(std::string command, const std::vector<std::string>& responses = {});
Step refuses(std::string command, const std::string& reason);

/// TLS, the greeting, and the login of `scripted_account`.
Step logs_in(const std::string& password = "secret");
/// Answers NAMESPACE with one personal namespace "", as the first folder listing of each session asks.
Step names_namespaces();
/// Answers the EXAMINE of a folder whose UIDVALIDITY is 7.
Step examines(const std::string& folder, int exists = 1);

NewAccount scripted_account(const ScriptedServer& server);

}  // namespace velmor::test
