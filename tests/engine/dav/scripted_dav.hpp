#pragma once

#include <string>
#include <vector>

#include "engine/dav/protocol/client.hpp"
#include "support/scripted_server.hpp"

/// Steps with which a scripted server speaks DAV, one connection for each request.
namespace velmor::test {

/// Reads a whole request, which must hold each of these texts. The first is the start of its request line.
Step hears_request(std::vector<std::string> expected);

/// Answers and hangs up. Each of the `headers` ends with CR LF.
Step answers(int status, std::string body = "", std::string headers = "");

/// A request, answered with these "response" elements.
Step lists(std::vector<std::string> expected, const std::string& responses);
Step refuses(std::string request_line, int status);

/// A "response" element whose properties were found.
std::string response(std::string_view href, std::string_view properties = "");

std::string base_url(const ScriptedServer& server);

/// Of alice, whose password is "secret".
dav::DavClient client_of(const std::string& url);

}  // namespace velmor::test
