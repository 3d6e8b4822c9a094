#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.hpp"
#include "engine/dav/cache/records.hpp"

/// The file of each account in the folder "dav-cache". Nothing here locks: a reader sees the last whole save, and
/// whoever saves holds the account's DAV lock from the load on.
namespace velmor::dav {

/// No file is an empty cache. A damaged one is `dav_cache_corrupt`, and stays as it is.
Result<DavCache> load_dav_cache(const std::filesystem::path& folder, std::string_view account_id);

Result<> save_dav_cache(const std::filesystem::path& folder, std::string_view account_id, const DavCache& cache);

}  // namespace velmor::dav
