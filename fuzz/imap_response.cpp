// IMAP responses, cut into pieces as a network would cut them, and each FETCH read as a row of a folder.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "engine/imap/message_summary.hpp"
#include "engine/imap/response_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte sets how many bytes arrive at a time.
  const std::size_t piece = std::size_t{data[0]} + 1;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  velmor::imap::ResponseParser parser;
  while (true) {
    const auto space = parser.free_space();
    const std::size_t count = std::min({piece, input.size(), space.size()});
    std::copy_n(input.begin(), count, space.begin());
    input.remove_prefix(count);
    parser.received(count);
    while (true) {
      auto response = parser.next();
      if (!response) return 0;
      if (!*response) break;
      if (const auto* fetch = std::get_if<velmor::imap::FetchResponse>(&**response)) {
        (void)velmor::summary_from_fetch(*fetch);
      }
    }
    if (input.empty()) return 0;
  }
}
