#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dav/cache/records.hpp"
#include "engine/dav/calendar/occurrences.hpp"
#include "engine/dav/contacts/contacts_view.hpp"

/// What the reading commands answer. Both are built from the cache alone.
namespace velmor::dav {

struct DavSnapshot {
  std::vector<DavCalendar> calendars;
  /// Those of the window, by start and then by title.
  std::vector<EventOccurrence> events;
  std::vector<DavAddressBook> address_books;
  ContactsView view;
  /// The failures of the synchronisation that the command ran.
  std::vector<std::string> errors;
  std::optional<std::string> synced_at;
  std::vector<std::string> ignored;

  static void fields(auto& self, auto&& field) {
    field("calendars", self.calendars);
    field("events", self.events);
    field("addressBooks", self.address_books);
    field("contacts", self.view.contacts);
    field("groups", self.view.groups);
    field("errors", self.errors);
    field("syncedAt", self.synced_at);
    field("ignored", self.ignored);
  }
};

struct ContactsResult {
  ContactsView view;
  std::vector<DavAddressBook> address_books;
  std::vector<std::string> errors;
  std::optional<std::string> synced_at;
  /// This very call synchronised the address books.
  bool refreshed = false;

  static void fields(auto& self, auto&& field) {
    field("contacts", self.view.contacts);
    field("groups", self.view.groups);
    field("addressBooks", self.address_books);
    field("errors", self.errors);
    field("syncedAt", self.synced_at);
    field("refreshed", self.refreshed);
  }
};

DavSnapshot build_dav_snapshot(std::string_view account_id, const DavCache& cache, const Window& window,
                               const Zone& system_zone, std::vector<std::string> errors = {});

ContactsResult build_contacts_result(std::string_view account_id, const DavCache& cache,
                                     std::vector<std::string> errors = {});

}  // namespace velmor::dav
