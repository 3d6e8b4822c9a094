#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/rule_jobs/plan.hpp"
#include "engine/rules/rule_inbox.hpp"

/// The server's side of an apply, for a few messages at a time.
namespace velmor {

/// What became of one previewed message.
struct ItemResult {
  const PlanItem* item;
  /// For each of the item's rules, the history labels of the actions that were done.
  std::vector<std::vector<std::string>> labels;
  /// After a failure, nothing more was tried on the message.
  std::optional<std::string> failure;
};

struct ChunkResult {
  std::vector<ItemResult> items;
  std::vector<std::string> errors;
  /// Moved messages stay in the inbox, marked deleted, until the server expunges them.
  bool pending_expunge = false;
  /// The connection failed, and the run must not go on.
  bool aborted = false;
};

/// Changes the flags, then moves, with one command for all the messages that need the same thing. Each message gets
/// its own actions in their order.
ChunkResult apply_chunk(RuleInbox& inbox, std::span<const PlanItem* const> items);

}  // namespace velmor
