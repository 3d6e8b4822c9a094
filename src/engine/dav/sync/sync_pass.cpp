/*
 * Helpers that the calendar and the address book passes share: they find the collections, derive
 * cache ids, and separate a failure that ends the pass from one that is only noted.
 */
#include "engine/dav/sync/sync_pass.hpp"

#include <utility>

#include <fmt/format.h>

#include "base/digest.hpp"

namespace velmor::dav {

Result<std::vector<DiscoveredCollection>> SyncPass::discover(DavKind kind) {
  VELMOR_TRY(auto discovery, discover_collections(client, kind));
  const std::string_view prefix = kind == DavKind::Calendars ? "Agenda" : "Carnet";
  // Reached only once discovery has succeeded, so a failed one keeps the old texts. The prefix
  // tells the kinds apart: calendars replace "Agenda" texts and leave "Carnet" ones.
  std::erase_if(cache.ignored, [&](const std::string& text) { return text.starts_with(prefix); });
  for (const std::string& text : discovery.ignored) cache.ignored.push_back(fmt::format("{} {}", prefix, text));
  return std::move(discovery.collections);
}

std::string SyncPass::collection_id(const net::Url& url) const {
  return name_digest_text(fmt::format("{}\n{}", account_id, url.text()));
}

Result<std::string> SyncPass::note_failure(std::string_view collection_name, const EngineError& error) {
  if (error.code == "auth_failed") return fail(error);
  note_shortfall(collection_name, error.message);
  return error.message;
}

void SyncPass::note_shortfall(std::string_view collection_name, std::string_view message) {
  errors.push_back(fmt::format("{} : {}", collection_name, message));
}

}  // namespace velmor::dav
