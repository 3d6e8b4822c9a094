/*
 * Turns lists of UIDs into command text, into batches and into sorted lists without duplicates.
 */
#include "engine/imap/uid_set.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace velmor {

std::string uid_set_text(UidSpan uids) { return fmt::to_string(fmt::join(uids, ",")); }

std::vector<UidSpan> uid_batches(UidSpan uids) {
  std::vector<UidSpan> batches;
  for (std::size_t start = 0; start < uids.size(); start += kUidBatchSize) {
    // The last piece takes what is left: 450 UIDs give 200, 200 and 50, and an empty list gives no
    // piece.
    batches.push_back(uids.subspan(start, std::min(kUidBatchSize, uids.size() - start)));
  }
  return batches;
}

UidList sorted_uids(UidList uids) {
  std::ranges::sort(uids);
  uids.erase(std::ranges::unique(uids).begin(), uids.end());
  return uids;
}

}  // namespace velmor
