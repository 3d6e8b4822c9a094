/*
 * Speaks IMAP over TLS in two layers: ImapWire cuts the byte stream into whole responses, and
 * ImapClient sends a command and gathers responses up to the tagged one. A command is complete
 * before the next is sent, so the fixed tag "t" is enough. A failed read, write or command throws.
 */
#include "support/imap_client.hpp"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

#include "base/text.hpp"
#include "support/certificates.hpp"

namespace velmor::test {
namespace {

constexpr auto kPatience = std::chrono::seconds(60);

/// The size of the literal that a line ends by announcing.
std::optional<std::size_t> announced_size(std::string_view line) {
  if (!line.ends_with('}')) return std::nullopt;
  line.remove_suffix(1);
  // "* 1 FETCH (BODY[] {12}" gives 12. Without a "{", npos + 1 wraps to 0 and the whole rest is
  // parsed.
  return parse_integer<std::size_t>(line.substr(line.rfind('{') + 1));
}

}  // namespace

ImapWire::ImapWire(const Servers& servers, const std::string& port)
    : stream_(net::Stream::connect("127.0.0.1", servers.port(port), net::deadline_in(kPatience), {}).value()) {
  if (!stream_.start_tls(trusted_tls(), "localhost", net::deadline_in(kPatience))) {
    throw std::runtime_error("no TLS with Dovecot");
  }
}

void ImapWire::write(std::string_view bytes) {
  if (!stream_.write_all(bytes, net::deadline_in(kPatience))) throw std::runtime_error("cannot write to Dovecot");
}

void ImapWire::receive() {
  std::array<char, 16384> buffer{};
  const auto count = stream_.read_some(buffer, net::deadline_in(kPatience));
  if (!count) throw std::runtime_error("cannot read from Dovecot");
  unread_.append(buffer.data(), *count);
}

std::string ImapWire::read_response() {
  std::size_t end = 0;
  // Starts at 0 to let the first line in. For "* 1 FETCH (BODY[] {5}", CR LF, "hello)", CR LF, the
  // first round ends at 23, the second searches from 28 and ends at 31.
  for (std::optional<std::size_t> literal = 0; literal;) {
    // Skips the literal, so that a CR LF inside it does not end the response.
    const std::size_t start = end + *literal;
    while (unread_.find("\r\n", start) == std::string::npos) receive();
    end = unread_.find("\r\n", start) + 2;
    literal = announced_size(std::string_view(unread_).substr(start, end - start - 2));
  }
  std::string response = unread_.substr(0, end);
  // One read may bring several responses: what follows this one stays for the next call.
  unread_.erase(0, end);
  return response;
}

ImapClient::ImapClient(const Servers& servers, const std::string& user, const std::string& port)
    : wire_(servers, port) {
  // The server's greeting has not been read yet, so it comes back as the first response to this
  // command.
  command(fmt::format("LOGIN {} {}", user, Servers::kPassword));
}

std::string ImapClient::command(const std::string& text) {
  wire_.write("t " + text + "\r\n");
  std::string answer;
  std::string last;
  while (!last.starts_with("t ")) answer += last = wire_.read_response();
  if (!last.starts_with("t OK")) throw std::runtime_error(text.substr(0, 80) + ": " + last);
  return answer;
}

void ImapClient::append(const std::string& folder, const std::vector<std::string>& messages) {
  std::string text = fmt::format("APPEND \"{}\"", folder);
  // The "+" lets the client send a literal without waiting for the server's consent: "Hi" becomes
  // {2+}, CR LF, Hi.
  for (const std::string& message : messages) text += fmt::format(" {{{}+}}\r\n{}", message.size(), message);
  command(text);
}

std::vector<std::uint32_t> ImapClient::search(const std::string& folder, const std::string& criteria) {
  command(fmt::format("SELECT \"{}\"", folder));
  const std::string answer = command("UID SEARCH " + criteria);
  const std::size_t start = answer.find("* SEARCH");
  std::vector<std::uint32_t> uids;
  // The words "*" and "SEARCH" are no numbers and drop out, so "* SEARCH 4 7" gives 4 and 7.
  for (const auto word : split(std::string_view(answer).substr(start, answer.find('\r', start) - start), " ")) {
    if (const auto uid = parse_integer<std::uint32_t>(word)) uids.push_back(*uid);
  }
  return uids;
}

void ImapClient::expunge(const std::string& folder, std::uint32_t uid) {
  command(fmt::format("SELECT \"{}\"", folder));
  command(fmt::format("UID STORE {} +FLAGS (\\Deleted)", uid));
  // Removes this UID alone, where a plain EXPUNGE would take every message marked as deleted.
  command(fmt::format("UID EXPUNGE {}", uid));
}

}  // namespace velmor::test
