// Mailbox names as a server lists them, and names in UTF-8 as the user types them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/folders/utf7.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  (void)velmor::decode_modified_utf7(input);
  // Decoding must bear arbitrary bytes, but the round trip below is asked only of valid UTF-8.
  if (!velmor::is_valid_utf8(input)) return 0;
  const auto name = velmor::encode_modified_utf7(input);
  for (const char c : name) {
    // A byte of 0x80 or more fails wherever it falls: below the space if char is signed, above the
    // tilde if not. So é must be written as &AOk-.
    if (c < ' ' || c > '~') {
      fmt::print(stderr, "The name of {:?} is not printable ASCII: {:?}\n", input, name);
      std::abort();
    }
  }
  if (const auto decoded = velmor::decode_modified_utf7(name); decoded != input) {
    fmt::print(stderr, "{:?} is written {:?}, which reads as {:?}\n", input, name, decoded);
    std::abort();
  }
  return 0;
}
