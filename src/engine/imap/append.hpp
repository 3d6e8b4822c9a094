#pragma once

#include <string_view>

#include "base/result.hpp"
#include "engine/imap/session.hpp"

namespace velmor {

struct AppendFailure {
  EngineError error;
  /// The message was written whole and the server did not refuse it: sending it again might file it twice.
  bool may_be_stored = false;
};

/// Stores a message in a folder, marked as read, in one step.
Result<void, AppendFailure> imap_append_seen(ImapSession& session, std::string_view path, std::string_view message);

}  // namespace velmor
