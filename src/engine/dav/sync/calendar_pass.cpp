#include <array>
#include <cstddef>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/dav/calendar/occurrences.hpp"
#include "engine/dav/sync/collection_mirror.hpp"
#include "engine/dav/sync/sync_pass.hpp"

namespace velmor::dav {
namespace {

constexpr std::array<std::string_view, 5> kColors{"green", "blue", "orange", "pink", "purple"};

struct EventListing {
  std::vector<ListingEntry> entries;
  /// It names every event of the calendar, not only those of the window.
  bool is_full = false;
};

std::string time_range_query(const Window& window) {
  return fmt::format(
      R"({}<c:calendar-query xmlns:d="DAV:" xmlns:c="{}"><d:prop><d:getetag/></d:prop><c:filter>)"
      R"(<c:comp-filter name="VCALENDAR"><c:comp-filter name="VEVENT">)"
      R"(<c:time-range start="{}" end="{}"/></c:comp-filter></c:comp-filter></c:filter></c:calendar-query>)",
      kXmlDeclaration, kCalDav.xml_namespace, dav_utc_stamp(window.start.seconds), dav_utc_stamp(window.end.seconds));
}

Result<EventListing> list_members(DavClient& client, const net::Url& url) {
  VELMOR_TRY(const auto answer, dav_list_members(client, url, DavKind::Calendars));
  VELMOR_TRY(auto listing, parse_listing_entries(client, answer, url, DavKind::Calendars));
  return EventListing{std::move(listing.entries), true};
}

/// The time-range query names only what the server's own expansion finds in the window, and some servers find less
/// than there is: a series begun before it, or dates without a rule. Whenever the calendar may have changed, its
/// members are all listed instead, and the window is drawn from the cache.
Result<EventListing> list_events(DavClient& client, const net::Url& url, const Window& window, bool in_full) {
  if (in_full) {
    auto members = list_members(client, url);
    // A server that will not list its members still answers the query.
    if (members || members.error().code != "dav_http") return members;
  }
  auto answer = dav_request(client, "REPORT", url, Depth::Members, time_range_query(window));
  // Some servers refuse the query, on shared calendars above all.
  if (!answer && answer.error().code == "dav_http") return list_members(client, url);
  if (!answer) return fail(answer.error());
  VELMOR_TRY(auto listing, parse_listing_entries(client, *answer, url, DavKind::Calendars));
  return EventListing{std::move(listing.entries), false};
}

/// Servers' time-range filters are often incomplete: some test only DTSTART and DTEND, and so leave out a series
/// after its first week. Those of the `unlisted` events that the server still has join the listing.
Result<> add_those_still_there(SyncPass& pass, const net::Url& url, const std::unordered_set<std::string>& unlisted,
                               std::vector<ListingEntry>& listed) {
  if (unlisted.empty()) return {};
  VELMOR_TRY(const auto answer, dav_list_members(pass.client, url, DavKind::Calendars));
  VELMOR_TRY(auto members, parse_listing_entries(pass.client, answer, url, DavKind::Calendars));
  for (ListingEntry& member : members.entries) {
    if (unlisted.contains(member.path)) listed.push_back(std::move(member));
  }
  return {};
}

/// The calendar's ctag, else its sync-token (RFC 6578), which changes as often; none when it has neither. Asking for
/// a sync-token costs some servers as much as a listing, so it is asked for only where there is no ctag.
std::optional<std::string> change_tag_of(DavClient& client, const DiscoveredCollection& calendar) {
  if (calendar.change_tag) return calendar.change_tag;
  const auto answer = dav_propfind(
      client, calendar.url, Depth::Self,
      fmt::format(R"({}<d:propfind xmlns:d="DAV:"><d:prop><d:sync-token/></d:prop></d:propfind>)", kXmlDeclaration));
  // A server that cannot say has its calendar listed in full, which is where any real failure will show.
  const auto token = answer ? descendant_text(*answer, "sync-token") : std::nullopt;
  return token ? std::optional<std::string>(*token) : std::nullopt;
}

/// The name under which the server keeps an event that could not be read.
std::string event_name(const ListingEntry& entry) {
  std::string_view path = entry.path;
  while (path.ends_with('/')) path.remove_suffix(1);
  return std::string(path.substr(path.rfind('/') + 1));
}

std::string set_aside_text(const SetAside& event) {
  if (event.error.code == "too_large") {
    return fmt::format("L’événement « {} » dépasse 32 Mo ; il a été laissé de côté, les autres sont à jour.",
                       event_name(event.entry));
  }
  return fmt::format(
      "Le serveur a mis trop de temps à envoyer l’événement « {} » ; il a été laissé de côté, les autres sont à jour.",
      event_name(event.entry));
}

struct EventsSynced {
  /// What kept some events out, each in its own words.
  std::vector<std::string> shortfalls;
  /// Every member was listed and came in.
  bool is_whole = false;
};

Result<EventsSynced> sync_events(SyncPass& pass, const net::Url& url, const DavCalendar& calendar, const Window& window,
                                 bool in_full, const Zone& system_zone) {
  VELMOR_TRY(auto listing, list_events(pass.client, url, window, in_full));
  CollectionMirror mirror(pass.cache.calendar_resources, calendar.url);
  // The cached events that show in the window, though the query did not name them: they are asked about before any
  // is removed. In a calendar that has not changed since all of it was listed, they are all still there.
  std::unordered_set<std::string> unlisted;
  if (!listing.is_full && in_full) {
    unlisted = mirror.unlisted(listing.entries, [&](const CachedResource& resource) {
      return !expand_calendar_events(resource, pass.account_id, calendar, window, system_zone).empty();
    });
    VELMOR_CHECK(add_those_still_there(pass, url, unlisted, listing.entries));
  }
  const auto wanted = mirror.entries_to_fetch(listing.entries);
  VELMOR_TRY(auto multiget, dav_multiget(pass.client, url, wanted, DavKind::Calendars));
  const std::size_t missing = wanted.size() - multiget.fetched.size() - multiget.set_aside.size();
  mirror.store(wanted, std::move(multiget.fetched));
  mirror.remove_unlisted(listing.entries, [&](const CachedResource& resource) {
    return listing.is_full || unlisted.contains(resource_path(resource));
  });
  EventsSynced synced;
  for (const SetAside& event : multiget.set_aside) synced.shortfalls.push_back(set_aside_text(event));
  if (missing != 0) {
    synced.shortfalls.push_back(
        fmt::format("{} événement(s) annoncé(s) n’ont pas pu être lus ; les autres sont à jour.", missing));
  }
  synced.is_whole = listing.is_full && synced.shortfalls.empty();
  return synced;
}

}  // namespace

Result<> sync_calendars(SyncPass pass, const Window& window, const Zone& system_zone) {
  VELMOR_TRY(const auto collections, pass.discover(DavKind::Calendars));
  const auto known = index_by_url(pass.cache.calendars);
  std::vector<DavCalendar> calendars;
  for (const DiscoveredCollection& collection : collections) {
    DavCalendar calendar{.id = pass.collection_id(collection.url),
                         .account_id = std::string(pass.account_id),
                         .name = collection.name,
                         .url = collection.url.text(),
                         .color = std::string(kColors[calendars.size() % kColors.size()]),
                         .shared = collection.shared,
                         .read_only = collection.no_write_right};
    const auto tag = change_tag_of(pass.client, collection);
    const auto before = known.find(calendar.url);
    const bool unchanged = tag && before != known.end() && before->second->listed_tag == tag;
    const auto synced = sync_events(pass, collection.url, calendar, window, !unchanged, system_zone);
    if (!synced) {
      VELMOR_TRY(calendar.error, pass.note_failure(calendar.name, synced.error()));
    } else {
      for (const std::string& shortfall : synced->shortfalls) {
        pass.note_shortfall(calendar.name, shortfall);
        if (!calendar.error) calendar.error = shortfall;
      }
      if (synced->is_whole || (unchanged && synced->shortfalls.empty())) calendar.listed_tag = tag;
    }
    calendars.push_back(std::move(calendar));
  }
  replace_collections(pass.cache.calendars, pass.cache.calendar_resources, std::move(calendars));
  return {};
}

}  // namespace velmor::dav
