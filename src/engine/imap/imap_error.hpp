#pragma once

#include <string>
#include <utility>
#include <variant>

#include "base/result.hpp"
#include "net/io_error.hpp"

namespace velmor {

/// The server completed a command with NO or BAD.
struct ImapRefusal {
  /// As it was sent, the bracketed code included.
  std::string text;
  /// The name of the bracketed code, such as UNAVAILABLE; empty without one.
  std::string code{};
};

/// A response that cannot be read or makes no sense here, or an argument that cannot be sent.
struct ImapViolation {};

/// A failure of the IMAP client, before an operation words it for the user.
using ImapError = std::variant<net::IoError, ImapRefusal, ImapViolation>;

template <typename T = void>
using ImapResult = Result<T, ImapError>;

/// A transport failure keeps its code; all else, refusals included, is `protocol`.
EngineError map_imap_error(const ImapError& error);

/// A refusal is `wording` followed by the server's words; any other failure is mapped as above.
EngineError word_refusal(const ImapError& error, EngineError wording);

/// For commands that change messages: a refusal is `server_refused`, with the server's words.
EngineError map_server_refusal(const ImapError& error);

/// The outcome of a command whose refusal needs no wording of its own.
template <typename T>
Result<T> or_engine_error(ImapResult<T> result) {
  return map_error(std::move(result), map_imap_error);
}

/// Whether a new connection may succeed where this one failed.
bool is_transient_error(const EngineError& error);

}  // namespace velmor
