/*
 * Cuts incoming bytes into lines and gathers them into replies. next_reply takes one line at a
 * time from `unread_`, and add_line checks it and adds it to `partial_`, until a line without a
 * hyphen after its code completes the reply. Both buffers survive between calls, so a reply may
 * arrive in pieces.
 */
#include "engine/smtp/reply.hpp"

#include <algorithm>
#include <utility>

#include "base/text.hpp"
#include "engine/errors.hpp"

namespace velmor {
namespace {

constexpr std::size_t kMaxLineBytes = 65'536;  // Its line feed included.
constexpr std::size_t kMaxContinuationLines = 200;
constexpr std::size_t kCodeLength = 3;

/// What follows the code and its one-byte separator.
std::string text_of(std::string_view line) {
  // "250-SIZE 1000" gives "SIZE 1000", and a bare "250" gives an empty text.
  if (line.size() <= kCodeLength || !is_ascii(line.substr(kCodeLength, 1))) return {};
  return repair_utf8(line.substr(kCodeLength + 1));
}

}  // namespace

EngineError SmtpReply::explain(EngineError error) const {
  return append_server_text(std::move(error), join(lines, " "));
}

Result<std::optional<SmtpReply>> SmtpReplyParser::next_reply() {
  while (true) {
    const std::size_t line_feed = unread_.find('\n');
    // Without a line feed `line_feed` is npos, the largest value, so the minimum is the number of
    // waiting bytes. One test thus bounds finished and unfinished lines: a line feed at index
    // 65535 passes, one at 65536 fails.
    if (std::min(line_feed, unread_.size()) >= kMaxLineBytes) return fail(protocol_error());
    if (line_feed == std::string::npos) return std::nullopt;

    VELMOR_TRY(const bool last, add_line(std::string_view(unread_).substr(0, line_feed)));
    unread_.erase(0, line_feed + 1);
    if (last) return std::exchange(partial_, {});
  }
}

Result<bool> SmtpReplyParser::add_line(std::string_view line) {
  while (line.ends_with('\r')) line.remove_suffix(1);
  const auto code = parse_integer<std::uint16_t>(line.substr(0, kCodeLength));
  // The length is tested as well because a short "25" would parse as a number.
  if (line.size() < kCodeLength || !code) return fail(protocol_error());

  const bool continued = line.substr(kCodeLength).starts_with('-');
  if (continued && partial_.lines.size() >= kMaxContinuationLines) return fail(protocol_error());
  partial_.code = *code;
  partial_.lines.push_back(text_of(line));
  return !continued;
}

}  // namespace velmor
