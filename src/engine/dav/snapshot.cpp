/*
 * Builds the answers for the interface from one account's cache. The full snapshot expands the
 * cached calendar resources into the occurrences of the window, while the contacts answer leaves
 * events out and uses the same contacts view. The cache is only read, and the errors that the
 * caller gives are passed along unchanged.
 */
#include "engine/dav/snapshot.hpp"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

namespace velmor::dav {
namespace {

std::vector<EventOccurrence> events_within(std::string_view account_id, const DavCache& cache, const Window& window,
                                           const Zone& system_zone) {
  const auto calendars = index_by_url(cache.calendars);
  std::vector<EventOccurrence> events;
  for (const auto& [key, resource] : cache.calendar_resources) {
    const auto calendar = calendars.find(resource.collection_url);
    // A resource whose calendar is not in the cached list is passed over, since its expansion
    // needs that calendar.
    if (calendar == calendars.end()) continue;
    auto occurrences = expand_calendar_events(resource, account_id, *calendar->second, window, system_zone);
    std::ranges::move(occurrences, std::back_inserter(events));
  }
  // Events of equal start and title keep the order in which the cache gave them.
  std::ranges::stable_sort(events, {}, [](const auto& event) { return std::tie(event.occurrence_start, event.title); });
  return events;
}

/// What the interface is shown of them: the state of the synchronisation stays in the cache.
std::vector<DavCalendar> calendars_shown(const std::vector<DavCalendar>& calendars) {
  std::vector<DavCalendar> shown = calendars;
  // The tag is cleared on the copy: the next synchronisation needs the cached one to tell whether
  // the calendar has changed.
  for (DavCalendar& calendar : shown) calendar.listed_tag.reset();
  return shown;
}

}  // namespace

DavSnapshot build_dav_snapshot(std::string_view account_id, const DavCache& cache, const Window& window,
                               const Zone& system_zone, std::vector<std::string> errors) {
  return {.calendars = calendars_shown(cache.calendars),
          .events = events_within(account_id, cache, window, system_zone),
          .address_books = cache.address_books,
          .view = build_contacts_view(account_id, cache),
          .errors = std::move(errors),
          .synced_at = cache.synced_at,
          .ignored = cache.ignored};
}

ContactsResult build_contacts_result(std::string_view account_id, const DavCache& cache,
                                     std::vector<std::string> errors) {
  return {.view = build_contacts_view(account_id, cache),
          .address_books = cache.address_books,
          .errors = std::move(errors),
          .synced_at = cache.synced_at};
}

}  // namespace velmor::dav
