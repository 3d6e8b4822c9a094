/*
 * Cuts a growing byte buffer into whole server responses. The caller receives bytes into the free
 * space, reports their count and asks for the next response until none is complete. The scan goes
 * from line to line, jumps over literals and remembers where it stopped, so that a later call
 * resumes there. Returned responses point into the buffer, whose contents move when space is made.
 */
#include "engine/imap/response_parser.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/text.hpp"

namespace velmor::imap {
namespace {

constexpr std::size_t kBufferSize = std::size_t{64} * 1024;
constexpr std::size_t kMinimumRead = std::size_t{16} * 1024;  // One TLS record.

// Far above the largest message that is asked for, since some servers only estimate sizes.
constexpr std::size_t kMaxResponseSize = std::size_t{128} * 1024 * 1024;

std::string_view without_line_break(std::string_view line) {
  line.remove_suffix(line.ends_with("\r\n") ? 2 : 1);
  return line;
}

/// The digits of the "{123}" that ends the line, if one does.
std::optional<std::string_view> announced_literal(std::string_view line) {
  if (!line.ends_with('}')) return std::nullopt;
  line.remove_suffix(1);
  const auto brace = line.find_last_not_of("0123456789");
  if (brace == std::string_view::npos || line[brace] != '{' || brace + 1 == line.size()) return std::nullopt;
  return line.substr(brace + 1);
}

}  // namespace

std::span<char> ResponseParser::free_space() {
  discard_read();
  // With 50 KiB unread in a buffer of 64 KiB only 14 KiB are free, less than the minimum, so the
  // buffer grows to 128 KiB.
  if (buffer_.size() - end_ < kMinimumRead) buffer_.resize(std::max(kBufferSize, buffer_.size() * 2));
  return std::span(buffer_).subspan(end_);
}

void ResponseParser::discard_read() {
  if (start_ == 0) return;
  // The ranges may overlap; copying forwards is right because the target begins before the source.
  std::ranges::copy(std::span(buffer_).subspan(start_, end_ - start_), buffer_.begin());
  line_ -= start_;
  scanned_ -= start_;
  end_ -= start_;
  start_ = 0;
  if (buffer_.size() > kBufferSize && end_ <= kBufferSize) {
    buffer_.resize(kBufferSize);
    buffer_.shrink_to_fit();
  }
}

ImapResult<std::optional<Response>> ResponseParser::next() {
  VELMOR_TRY(const bool complete, scan());
  if (!complete) return std::nullopt;

  const auto bytes = std::span(buffer_).subspan(start_, scanned_ - start_);
  start_ = scanned_;
  auto response = parse_response(bytes.first(without_line_break({bytes.data(), bytes.size()}).size()));
  if (!response) return fail(ImapViolation{});
  return response;
}

ImapResult<bool> ResponseParser::scan() {
  const std::string_view arrived(buffer_.data(), end_);
  // While a literal is still arriving, `scanned_` may lie past the end, and `find` then finds
  // nothing.
  for (auto feed = arrived.find('\n', scanned_); feed != std::string_view::npos; feed = arrived.find('\n', scanned_)) {
    const auto line = without_line_break(arrived.substr(line_, feed + 1 - line_));
    const bool first_line = line_ == start_;
    line_ = scanned_ = feed + 1;

    const auto literal = announced_literal(line);
    if (!literal || (first_line && ends_in_free_text(line))) return true;
    const auto size = parse_integer<std::size_t>(*literal);
    if (!size || *size > kMaxResponseSize) return fail(ImapViolation{});
    // "* 1 FETCH (BODY[] {5}" with its CRLF takes 23 bytes, so scanning resumes at 28, and a line
    // break inside the literal does not end the response.
    line_ = scanned_ = scanned_ + *size;
  }
  // The bytes so far need no second search for a line break; `max` keeps a position beyond them
  // when a literal is incomplete.
  scanned_ = std::max(scanned_, end_);
  if (scanned_ - start_ > kMaxResponseSize) return fail(ImapViolation{});
  return false;
}

}  // namespace velmor::imap
