/*
 * Builds steps that each play one HTTP exchange over TLS, and small builders for the XML and the
 * client that go with them. A request is read and matched, then a fixed answer is written and the
 * connection closed. In a script, hears_request must come before answers, because it starts the
 * TLS that the answer is written over.
 */
#include "engine/dav/scripted_dav.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/certificates.hpp"

namespace velmor::test {
namespace {

std::string read_request(Peer& peer) {
  constexpr std::string_view kLength = "Content-Length: ";
  std::string request;
  std::size_t length = 0;
  // The empty line ends the headers. Without a Content-Length, `length` stays 0 and no body is
  // read.
  for (std::string line = peer.read_line(); !line.empty(); line = peer.read_line()) {
    if (line.starts_with(kLength)) length = std::stoul(line.substr(kLength.size()));
    request += line + '\n';
  }
  return request + peer.read_bytes(length);
}

}  // namespace

Step hears_request(std::vector<std::string> expected) {
  return plays({starts_tls(), [expected = std::move(expected)](Peer& peer) {
                  const std::string request = read_request(peer);
                  // The added space ends the path: "PROPFIND /c/" does not match a request for
                  // "/c/a.ics".
                  EXPECT_THAT(request, testing::StartsWith(expected.front() + ' '));
                  for (const auto& text : expected) EXPECT_THAT(request, testing::HasSubstr(text));
                }});
}

Step answers(int status, std::string body, std::string headers) {
  const auto text = fmt::format("HTTP/1.1 {} Status\r\nConnection: close\r\nContent-Length: {}\r\n{}\r\n{}", status,
                                body.size(), headers, body);
  return plays({[text](Peer& peer) { peer.write(text); }, hangs_up()});
}

Step lists(std::vector<std::string> expected, const std::string& responses) {
  return plays({hears_request(std::move(expected)), answers(207, "<multistatus>" + responses + "</multistatus>")});
}

Step refuses(std::string request_line, int status) {
  return plays({hears_request({std::move(request_line)}), answers(status)});
}

std::string response(std::string_view href, std::string_view properties) {
  return fmt::format(
      "<response><href>{}</href><propstat><prop>{}</prop><status>HTTP/1.1 200 OK</status></propstat></response>", href,
      properties);
}

std::string base_url(const ScriptedServer& server) { return fmt::format("https://127.0.0.1:{}/", server.port()); }

dav::DavClient client_of(const std::string& url) {
  return dav::dav_client(url, "alice", "secret", net::HttpClient(trusted_tls())).value();
}

}  // namespace velmor::test
