#pragma once

#include <string>

#include "base/json.hpp"

namespace velmor {

enum class CopyStatus { Saved, Failed, Skipped };

constexpr auto json_names(CopyStatus) { return json::names("saved", "failed", "skipped"); }

/// What became of the copy for the Sent folder. Until that is known it counts as failed, with no detail.
struct SentCopy {
  CopyStatus status = CopyStatus::Failed;
  /// For the user.
  std::string detail;

  static void fields(auto& self, auto&& field) {
    field("status", self.status);
    field("detail", self.detail);
  }
};

/// A message that the server has accepted.
struct SendOutcome {
  /// With its angle brackets.
  std::string message_id;
  SentCopy copy;

  static void fields(auto& self, auto&& field) {
    field("messageId", self.message_id);
    field("copy", self.copy);
  }
};

}  // namespace velmor
