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

Result<EventListing> list_events(DavClient& client, const net::Url& url, const Window& window) {
  auto answer = dav_request(client, "REPORT", url, Depth::Members, time_range_query(window));
  // Some servers refuse the query, on shared calendars above all.
  const bool is_full = !answer && answer.error().code == "dav_http";
  if (is_full) answer = dav_list_members(client, url, DavKind::Calendars);
  if (!answer) return fail(answer.error());
  VELMOR_TRY(auto listing, parse_listing_entries(client, *answer, url, DavKind::Calendars));
  return EventListing{std::move(listing.entries), is_full};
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

Result<> sync_events(SyncPass& pass, const net::Url& url, const DavCalendar& calendar, const Window& window,
                     const Zone& system_zone) {
  VELMOR_TRY(auto listing, list_events(pass.client, url, window));
  CollectionMirror mirror(pass.cache.calendar_resources, calendar.url);
  // The cached events that show in the window, though the query did not name them: they are asked about before any
  // is removed.
  std::unordered_set<std::string> unlisted;
  if (!listing.is_full) {
    unlisted = mirror.unlisted(listing.entries, [&](const CachedResource& resource) {
      return !expand_calendar_events(resource, pass.account_id, calendar, window, system_zone).empty();
    });
    VELMOR_CHECK(add_those_still_there(pass, url, unlisted, listing.entries));
  }
  const auto wanted = mirror.entries_to_fetch(listing.entries);
  VELMOR_TRY(auto fetched, dav_multiget(pass.client, url, wanted, DavKind::Calendars));
  const std::size_t missing = wanted.size() - fetched.size();
  mirror.store(wanted, std::move(fetched));
  mirror.remove_unlisted(listing.entries, [&](const CachedResource& resource) {
    return listing.is_full || unlisted.contains(resource_path(resource));
  });
  if (missing == 0) return {};
  return fail("dav_incomplete",
              fmt::format("{} événement(s) annoncé(s) n’ont pas pu être lus ; les autres sont à jour.", missing));
}

}  // namespace

Result<> sync_calendars(SyncPass pass, const Window& window, const Zone& system_zone) {
  VELMOR_TRY(const auto collections, pass.discover(DavKind::Calendars));
  std::vector<DavCalendar> calendars;
  for (const DiscoveredCollection& collection : collections) {
    DavCalendar calendar{.id = pass.collection_id(collection.url),
                         .account_id = std::string(pass.account_id),
                         .name = collection.name,
                         .url = collection.url.text(),
                         .color = std::string(kColors[calendars.size() % kColors.size()]),
                         .shared = collection.shared,
                         .read_only = collection.no_write_right};
    if (const auto synced = sync_events(pass, collection.url, calendar, window, system_zone); !synced) {
      VELMOR_TRY(calendar.error, pass.note_failure(calendar.name, synced.error()));
    }
    calendars.push_back(std::move(calendar));
  }
  replace_collections(pass.cache.calendars, pass.cache.calendar_resources, std::move(calendars));
  return {};
}

}  // namespace velmor::dav
