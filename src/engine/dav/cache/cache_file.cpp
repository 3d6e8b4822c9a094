/*
 * Keeps an account's DAV cache as one JSON file, whose name is derived from the account's id.
 * Loading and saving share cache_path, so both reach the same file.
 */
#include "engine/dav/cache/cache_file.hpp"

#include "engine/file_names.hpp"
#include "engine/files.hpp"

namespace velmor::dav {
namespace {

std::filesystem::path cache_path(const std::filesystem::path& folder, std::string_view account_id) {
  return folder / cache_file_name(account_id, "json");
}

}  // namespace

Result<DavCache> load_dav_cache(const std::filesystem::path& folder, std::string_view account_id) {
  VELMOR_TRY(const auto content, read_optional_file(cache_path(folder, account_id)));
  if (!content) return DavCache{};
  auto cache = json::parse<DavCache>(*content);
  if (!cache) {
    // Failing here, instead of returning an empty cache, keeps a caller from later saving that
    // emptiness over the damaged file.
    return fail("dav_cache_corrupt",
                "Le cache local CalDAV/CardDAV est endommagé. Il a été préservé; aucune donnée ne sera remplacée.");
  }
  return *std::move(cache);
}

Result<> save_dav_cache(const std::filesystem::path& folder, std::string_view account_id, const DavCache& cache) {
  return write_json_atomically(cache_path(folder, account_id), json::write(cache));
}

}  // namespace velmor::dav
