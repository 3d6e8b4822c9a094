// SMTP replies, cut into pieces as a network would cut them, and each read as the answer to EHLO and as an error.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/smtp/capabilities.hpp"
#include "engine/smtp/reply.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte sets how many bytes arrive at a time.
  const std::size_t piece = std::size_t{data[0]} + 1;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  velmor::SmtpReplyParser parser;
  while (!input.empty()) {
    parser.feed(input.substr(0, piece));
    input.remove_prefix(std::min(piece, input.size()));
    while (true) {
      auto reply = parser.next_reply();
      if (!reply) return 0;
      if (!*reply) break;
      (void)velmor::read_capabilities(**reply);
      (void)(*reply)->explain({"server_refused", "Le serveur a refusé."});
    }
  }
  return 0;
}
