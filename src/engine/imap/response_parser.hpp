#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "engine/imap/imap_error.hpp"
#include "engine/imap/response.hpp"

namespace velmor::imap {

/// Reads one server response from whatever bytes have arrived. Never allocates from an announced size, and looks at
/// each byte a bounded number of times however the input is cut.
class ResponseParser {
 public:
  /// Where to receive more bytes. Ends the life of the responses given so far.
  std::span<char> free_space();
  /// Says how many bytes were written at the start of `free_space`.
  void received(std::size_t count) { end_ += count; }

  /// The next response; none until it has arrived whole.
  ImapResult<std::optional<Response>> next();

  /// Gives back the memory of the responses given so far, which ends their life.
  void discard_read();

  [[nodiscard]] bool has_unread_bytes() const { return start_ != end_; }

 private:
  /// Moves `scanned_` over lines and literals. True when it reached the end of a response.
  ImapResult<bool> scan();

  std::vector<char> buffer_;
  // Offsets into the buffer, in their order. `line_` and `scanned_` pass `end_` while a literal is arriving.
  std::size_t start_ = 0;
  std::size_t line_ = 0;
  std::size_t scanned_ = 0;
  std::size_t end_ = 0;
};

}  // namespace velmor::imap
