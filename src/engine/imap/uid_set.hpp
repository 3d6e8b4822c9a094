#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmor {

using Uid = std::uint32_t;
using UidList = std::vector<Uid>;
using UidSpan = std::span<const Uid>;

/// Bounds the length of a command line, and the work done under one time limit.
constexpr std::size_t kUidBatchSize = 200;

/// The UIDs in decimal, joined by commas: in the given order, duplicates included, without ranges.
std::string uid_set_text(UidSpan uids);

/// Consecutive pieces of at most `kUidBatchSize` UIDs, as views into `uids`.
std::vector<UidSpan> uid_batches(UidSpan uids);

/// Ascending, without duplicates.
UidList sorted_uids(UidList uids);

}  // namespace velmor
