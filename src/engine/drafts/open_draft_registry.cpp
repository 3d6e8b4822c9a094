/*
 * Keeps one window per draft id; the draft store claims here before it loads or saves, and leaves
 * claimed drafts out of its list.
 */
#include "engine/drafts/open_draft_registry.hpp"

namespace velmor {

Result<> OpenDraftRegistry::claim_draft_for_window(std::string_view draft_id, std::string_view window) {
  const std::scoped_lock guard(lock_);
  // An existing entry is kept, so a repeated claim by the same window succeeds.
  const auto claim = window_by_draft_.emplace(draft_id, window).first;
  if (claim->second != window) return fail("draft_open", "Ce brouillon est déjà ouvert dans une autre fenêtre.");
  return {};
}

bool OpenDraftRegistry::release_window(std::string_view window) {
  const std::scoped_lock guard(lock_);
  return std::erase_if(window_by_draft_, [&](const auto& claim) { return claim.second == window; }) > 0;
}

bool OpenDraftRegistry::is_open(std::string_view draft_id) const {
  const std::scoped_lock guard(lock_);
  return window_by_draft_.contains(draft_id);
}

}  // namespace velmor
