/*
 * Compares a listing from the server with the cached resources of one collection. The passes first
 * ask what to fetch, then store what came, and last remove what is no longer listed. Changes go
 * straight into the cache's own map. Resources are looked up by URL as spelled, and by decoded
 * path to recognise one that is spelled otherwise.
 */
#include "engine/dav/sync/collection_mirror.hpp"

#include <iterator>
#include <unordered_set>

namespace velmor::dav {

std::string resource_path(const CachedResource& resource) {
  const auto url = net::Url::parse(resource.resource_url);
  return url ? decoded_path(*url) : std::string();
}

std::vector<ListingEntry> CollectionMirror::entries_to_fetch(std::span<const ListingEntry> listed) const {
  std::vector<ListingEntry> wanted;
  for (const ListingEntry& entry : listed) {
    if (resource_needs_download(entry)) wanted.push_back(entry);
  }
  return wanted;
}

void CollectionMirror::store(std::span<const ListingEntry> entries, FetchedResources fetched) {
  for (const ListingEntry& entry : entries) {
    const auto found = fetched.find(entry.url);
    // An entry that did not come leaves the cache as it was, so a later pass asks for it again.
    if (found == fetched.end()) continue;
    auto& [etag, data] = found->second;
    // The ETag that came with the data is preferred, and the listing's stands in when that one is
    // empty.
    put_cached_resource(resources_, {collection_url_, entry.url, etag.empty() ? entry.etag : etag, std::move(data)});
  }
}

std::unordered_set<std::string> CollectionMirror::unlisted(
    std::span<const ListingEntry> listed, const std::function<bool(const CachedResource&)>& matter) const {
  std::unordered_set<std::string_view> paths;
  for (const ListingEntry& entry : listed) paths.insert(entry.path);
  std::unordered_set<std::string> found;
  for (auto [at, end] = resources_of(resources_, collection_url_); at != end; ++at) {
    std::string path = resource_path(at->second);
    // `matter` is tested last because it can be costly: the calendar pass expands the event in it.
    if (!path.empty() && !paths.contains(path) && matter(at->second)) found.insert(std::move(path));
  }
  return found;
}

void CollectionMirror::remove_unlisted(std::span<const ListingEntry> listed,
                                       const std::function<bool(const CachedResource&)>& covers) {
  std::unordered_set<std::string_view> urls;
  std::unordered_set<std::string_view> paths;
  for (const ListingEntry& entry : listed) {
    urls.insert(entry.url);
    paths.insert(entry.path);
  }
  // Some servers list as "%40" the "@" of a name that this program chose: the listed spelling replaces ours.
  const auto is_respelled = [&](const CachedResource& resource) {
    const std::string path = resource_path(resource);
    return !path.empty() && paths.contains(path);
  };
  for (auto [at, end] = resources_of(resources_, collection_url_); at != end;) {
    const bool gone = !urls.contains(at->second.resource_url) && (is_respelled(at->second) || covers(at->second));
    at = gone ? resources_.erase(at) : std::next(at);
  }
}

bool CollectionMirror::resource_needs_download(const ListingEntry& entry) const {
  const auto cached = resources_.find(resource_key(collection_url_, entry.url));
  return entry.etag.empty() || cached == resources_.end() || cached->second.etag != entry.etag;
}

}  // namespace velmor::dav
