#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace velmor {

struct SmtpReply {
  static constexpr std::uint16_t kOk = 250;

  /// That of the last line.
  std::uint16_t code = 0;
  /// Without their code and their line end, as valid UTF-8.
  std::vector<std::string> lines;

  /// The error, with what the server said added to its message.
  [[nodiscard]] EngineError explain(EngineError error) const;
};

/// Reads replies from whatever bytes have arrived, holding at most 201 lines of 64 KiB.
class SmtpReplyParser {
 public:
  void feed(std::string_view bytes) { unread_.append(bytes); }

  /// None until a whole reply has arrived. A malformed or oversized one is `protocol`.
  Result<std::optional<SmtpReply>> next_reply();

  [[nodiscard]] bool has_unread_bytes() const { return !unread_.empty(); }

 private:
  /// Whether it was the reply's last.
  Result<bool> add_line(std::string_view line);

  std::string unread_;
  SmtpReply partial_;
};

}  // namespace velmor
