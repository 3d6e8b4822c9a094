/*
 * Exposes the calendar and contact operations of `call.engine.dav_store` as commands. Each body
 * packs its decoded arguments into what the store takes and returns its `Result` unchanged, so
 * decoding and JSON stay in the command table. Saves and deletes carry no value: their success
 * answers "null".
 */
#include <string_view>

#include "commands/areas.hpp"
#include "engine/engine.hpp"

namespace velmor {
namespace {

Result<dav::DavSnapshot> dav_cached(const Call& call, std::string_view account_id, std::string_view start,
                                    std::string_view end) {
  return call.engine.dav_store.cached(account_id, {start, end});
}

Result<dav::DavSnapshot> dav_sync(const Call& call, std::string_view account_id, std::string_view start,
                                  std::string_view end, bool sync_calendars, bool sync_contacts) {
  // Neither flag may be left out of the call, since a `bool` is not optional: a page that wants
  // contacts alone sends `syncCalendars` as false.
  return call.engine.dav_store.sync(account_id, {start, end}, {.calendars = sync_calendars, .contacts = sync_contacts});
}

Result<dav::ContactsResult> contacts_local(const Call& call, std::string_view account_id) {
  return call.engine.dav_store.local_contacts(account_id);
}

Result<dav::ContactsResult> contacts_refresh(const Call& call, std::string_view account_id) {
  return call.engine.dav_store.refresh_contacts(account_id);
}

Result<> dav_event_save(const Call& call, std::string_view account_id, const dav::DavEventWrite& event) {
  return call.engine.dav_store.save_event(account_id, event);
}

Result<> dav_event_delete(const Call& call, std::string_view account_id, std::string_view calendar_id,
                          std::string_view resource_id, std::string_view etag) {
  // Events and contacts are deleted through the same store call; the `DavKind` tells which sort of
  // collection the first id names.
  return call.engine.dav_store.delete_resource(account_id, dav::DavKind::Calendars, {calendar_id, resource_id, etag});
}

Result<> dav_contact_save(const Call& call, std::string_view account_id, const dav::DavContactWrite& contact) {
  return call.engine.dav_store.save_contact(account_id, contact);
}

Result<> dav_contact_delete(const Call& call, std::string_view account_id, std::string_view book_id,
                            std::string_view resource_id, std::string_view etag) {
  return call.engine.dav_store.delete_resource(account_id, dav::DavKind::AddressBooks, {book_id, resource_id, etag});
}

}  // namespace

void add_dav_commands(CommandTable& table) {
  // All of these run as tasks of their own, so a slow store does not hold up the windows' thread,
  // and two calls may overlap.
  table.add("dav_cached", Mode::Async, dav_cached, "accountId", "start", "end");
  table.add("dav_sync", Mode::Async, dav_sync, "accountId", "start", "end", "syncCalendars", "syncContacts");
  table.add("contacts_local", Mode::Async, contacts_local, "accountId");
  table.add("contacts_refresh", Mode::Async, contacts_refresh, "accountId");
  table.add("dav_event_save", Mode::Async, dav_event_save, "accountId", "event");
  table.add("dav_event_delete", Mode::Async, dav_event_delete, "accountId", "calendarId", "resourceId", "etag");
  table.add("dav_contact_save", Mode::Async, dav_contact_save, "accountId", "contact");
  // The key is `addressBookId` although the parameter is `book_id`: pairing goes by position, not
  // by name.
  table.add("dav_contact_delete", Mode::Async, dav_contact_delete, "accountId", "addressBookId", "resourceId", "etag");
}

}  // namespace velmor
