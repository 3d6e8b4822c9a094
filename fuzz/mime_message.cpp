// A message as a server sends it, read as the list shows it and as the reading pane shows it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/message/message_view.hpp"
#include "mime/headers.hpp"
#include "mime/message.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);

  const velmor::mime::Headers headers(raw);
  (void)headers.subject();
  (void)headers.from();
  (void)headers.date();
  (void)headers.references();
  (void)velmor::mime::parse_message(raw).text();
  (void)velmor::build_message_view(1, {.raw = std::string(raw)}, std::nullopt);
  return 0;
}
