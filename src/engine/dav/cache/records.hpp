#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/json.hpp"

/// All that the program knows of one account's calendars and address books. The interface receives the two kinds of
/// collection as they are stored.
namespace velmor::dav {

struct DavCalendar {
  std::string id{};
  std::string account_id{};
  std::string name{};
  std::string url{};
  std::string color{};
  /// Someone else owns it.
  bool shared = false;
  bool read_only = false;
  /// Why the last pass failed on it.
  std::optional<std::string> error{};
  /// The calendar's change tag when a pass last listed all its members and fetched them all; none when the server
  /// gives none or when that pass missed some. While it stands, a pass asks only for the events of its window.
  std::optional<std::string> listed_tag{};

  static void fields(auto& self, auto&& field) {
    field("id", self.id);
    field("accountId", self.account_id);
    field("name", self.name);
    field("url", self.url);
    field("color", self.color);
    field("shared", self.shared);
    field("readOnly", self.read_only);
    field("error", self.error);
    field("listedTag", self.listed_tag, json::Presence::OmittedWhenEmpty);
  }
};

struct DavAddressBook {
  std::string id{};
  std::string account_id{};
  std::string name{};
  std::string url{};
  bool read_only = false;
  /// Its name, after those of the books that enclose it.
  std::string path{};
  std::optional<std::string> parent_id{};
  /// The cards that the last listing announced; none until one succeeded.
  std::optional<std::uint64_t> member_count{};
  /// Members that are not cards.
  std::uint64_t ignored_members = 0;
  std::uint64_t unreadable_members = 0;
  std::optional<std::string> error{};

  static void fields(auto& self, auto&& field) {
    field("id", self.id);
    field("accountId", self.account_id);
    field("name", self.name);
    field("url", self.url);
    field("readOnly", self.read_only);
    field("path", self.path, json::Presence::Defaulted);
    field("parentId", self.parent_id);
    field("memberCount", self.member_count);
    field("ignoredMembers", self.ignored_members, json::Presence::Defaulted);
    field("unreadableMembers", self.unreadable_members, json::Presence::Defaulted);
    field("error", self.error);
  }
};

/// One iCalendar object or vCard, as last exchanged with the server.
struct CachedResource {
  std::string collection_url{};
  std::string resource_url{};
  /// Empty when the server gave none.
  std::string etag{};
  std::string body{};

  static void fields(auto& self, auto&& field) {
    field("collection_url", self.collection_url);
    field("resource_url", self.resource_url);
    field("etag", self.etag);
    field("body", self.body);
  }
};

/// By `resource_key`, which keeps the resources of a collection together.
using ResourceMap = std::map<std::string, CachedResource, std::less<>>;

struct DavCache {
  std::vector<DavCalendar> calendars;
  std::vector<DavAddressBook> address_books;
  ResourceMap calendar_resources;
  ResourceMap contact_resources;
  /// When a synchronisation last ended without any failure.
  std::optional<std::string> synced_at;
  /// Why some collections were left aside. Each text begins with "Agenda" or "Carnet".
  std::vector<std::string> ignored;

  static void fields(auto& self, auto&& field) {
    field("calendars", self.calendars, json::Presence::Defaulted);
    field("addressBooks", self.address_books, json::Presence::Defaulted);
    field("calendarResources", self.calendar_resources, json::Presence::Defaulted);
    field("contactResources", self.contact_resources, json::Presence::Defaulted);
    field("syncedAt", self.synced_at);
    field("ignored", self.ignored, json::Presence::Defaulted);
  }
};

std::string resource_key(std::string_view collection_url, std::string_view resource_url);

/// Replaces any earlier version.
void put_cached_resource(ResourceMap& resources, CachedResource resource);

std::ranges::subrange<ResourceMap::const_iterator> resources_of(const ResourceMap& resources,
                                                                std::string_view collection_url);

/// Views into `collections`. Of two with one URL, the first stays.
template <typename Collection>
std::unordered_map<std::string_view, const Collection*> index_by_url(const std::vector<Collection>& collections) {
  std::unordered_map<std::string_view, const Collection*> index;
  for (const Collection& collection : collections) index.emplace(collection.url, &collection);
  return index;
}

}  // namespace velmor::dav
