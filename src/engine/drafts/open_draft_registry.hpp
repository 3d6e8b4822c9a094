#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace velmor {

/// Which window edits which draft. A claim lasts until its window is destroyed. In memory only, under a lock of its
/// own that is held for one look-up or update.
class OpenDraftRegistry {
 public:
  /// Fails with `draft_open` when another window holds the draft.
  Result<> claim_draft_for_window(std::string_view draft_id, std::string_view window);
  /// Whether the window held any.
  bool release_window(std::string_view window);
  [[nodiscard]] bool is_open(std::string_view draft_id) const;

 private:
  mutable std::mutex lock_;
  std::map<std::string, std::string, std::less<>> window_by_draft_;
};

}  // namespace velmor
