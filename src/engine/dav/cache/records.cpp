/*
 * Builds the keys of the resource maps and uses their sort order to find the resources of one
 * collection without scanning the whole map.
 */
#include "engine/dav/cache/records.hpp"

#include <utility>

namespace velmor::dav {
namespace {

constexpr char kKeySeparator = '\n';

}  // namespace

std::string resource_key(std::string_view collection_url, std::string_view resource_url) {
  return (std::string(collection_url) + kKeySeparator).append(resource_url);
}

void put_cached_resource(ResourceMap& resources, CachedResource resource) {
  // The key is built first because the next statement moves the resource away.
  std::string key = resource_key(resource.collection_url, resource.resource_url);
  resources.insert_or_assign(std::move(key), std::move(resource));
}

std::ranges::subrange<ResourceMap::const_iterator> resources_of(const ResourceMap& resources,
                                                                std::string_view collection_url) {
  const std::string url(collection_url);
  // Keys of a collection start with its URL and a line feed (10), so they sort before the URL
  // followed by character 11. With the URL "a", the key "ab\nx" falls outside, since 'b' sorts
  // after both.
  return {resources.lower_bound(url + kKeySeparator), resources.lower_bound(url + char{kKeySeparator + 1})};
}

}  // namespace velmor::dav
