/*
 * Serves cached calendars and contacts, synchronises them with the account's DAV servers and
 * writes single changes back. The reading methods load the cache file and build their answer from
 * it without a lock. The changing ones first obtain the login, then take the account's lock, load
 * the cache, let a sync pass or a collection editor work on that copy, and save it before the lock
 * is released. Two copies loaded at once would otherwise overwrite each other's changes. Errors
 * are returned as results, but a failed sync pass becomes a message beside the data that could
 * still be read.
 */
#include "engine/dav/dav_store.hpp"

#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/dav/cache/cache_file.hpp"
#include "engine/dav/calendar/event_patch.hpp"
#include "engine/dav/collection_editor.hpp"
#include "engine/dav/errors.hpp"
#include "engine/dav/sync/sync_pass.hpp"
#include "engine/errors.hpp"

namespace velmor::dav {
namespace {

// The result refers into the account, which must outlive it.
const DavSettings& settings_of(const AccountConfig& account, DavKind kind) {
  return kind == DavKind::Calendars ? account.caldav : account.carddav;
}

// A kind that is chosen but disabled is dropped without an error, so the list may be empty.
std::vector<DavKind> kinds_to_sync(const AccountConfig& account, SyncChoice choice) {
  std::vector<DavKind> kinds;
  if (choice.calendars && account.caldav.enabled) kinds.push_back(DavKind::Calendars);
  if (choice.contacts && account.carddav.enabled) kinds.push_back(DavKind::AddressBooks);
  return kinds;
}

EngineError invalid_period() { return invalid_configuration("La période de synchronisation est invalide."); }

// Checks only that both texts parse. Their order is checked by `sync`, which refuses a window that
// is empty or reversed.
Result<Window> parse_window(Period period) {
  const auto start = parse_rfc3339(period.start);
  const auto end = parse_rfc3339(period.end);
  if (!start || !end) return fail(invalid_period());
  return Window{*start, *end};
}

EngineError event_not_cached() {
  return {"dav_conflict", "L’événement n’est plus présent dans le cache. Synchronisez l’agenda avant de le modifier."};
}

}  // namespace

DavStore::DavStore(const std::filesystem::path& data_root, Services services)
    : cache_dir_(data_root / "dav-cache"), services_(std::move(services)) {}

// CardDAV and CalDAV share the IMAP user name and the login's password; only the base URL depends
// on the kind. The stop token goes with the HTTP client, so each client made here carries the
// store's own.
Result<DavClient> DavStore::client_for(const Login& login, DavKind kind) const {
  return dav_client(settings_of(login.account, kind).base_url, login.account.imap.username, login.password,
                    net::HttpClient(services_.tls_config, {.stop = services_.stop}));
}

// Reading and synchronising.

Result<DavSnapshot> DavStore::cached(std::string_view account_id, Period period) const {
  // The account itself is not needed: an unknown identifier has to fail here, before its cache is
  // looked for.
  VELMOR_CHECK(services_.accounts.find_account(account_id));
  VELMOR_TRY(const auto window, parse_window(period));
  VELMOR_TRY(const auto cache, load_dav_cache(cache_dir_, account_id));
  return build_dav_snapshot(account_id, cache, window, cctz::local_time_zone());
}

Result<DavSnapshot> DavStore::sync(std::string_view account_id, Period period, SyncChoice choice) {
  VELMOR_TRY(const auto login, login_to_sync(account_id, choice));
  VELMOR_TRY(const auto window, parse_window(period));
  if (window.start >= window.end) return fail(invalid_period());

  // Held until the function returns, so that the load, the passes and the save are one step for
  // other changes to this account. The login comes before it: a prompt to the user then keeps no
  // other operation waiting.
  const auto held = account_locks_.acquire(account_id);
  VELMOR_TRY(auto cache, load_dav_cache(cache_dir_, account_id));
  std::vector<std::string> errors;
  // The returned flag is not needed, as a failed pass has already put its message in `errors`. The
  // next kind still runs: with both chosen, calendars that fail do not keep the contacts from
  // being synchronised.
  for (const DavKind kind : kinds_to_sync(login.account, choice)) dav_sync_account(login, kind, window, cache, errors);
  VELMOR_CHECK(save_synced(account_id, cache, errors));
  // The errors are moved only here, since the save above still reads them to decide on the date.
  return build_dav_snapshot(account_id, cache, window, cctz::local_time_zone(), std::move(errors));
}

/// The secret store may prompt the user: it is left alone when no pass will run.
Result<Login> DavStore::login_to_sync(std::string_view account_id, SyncChoice choice) {
  VELMOR_TRY(auto account, services_.accounts.find_account(account_id));
  // The empty password is never used, because `sync` loops over this same list and so makes no
  // client.
  if (kinds_to_sync(account, choice).empty()) return Login{std::move(account), ""};
  return services_.logins.current_login(account_id);
}

bool DavStore::dav_sync_account(const Login& login, DavKind kind, const Window& window, DavCache& cache,
                                std::vector<std::string>& errors) const {
  // The lambda gives the early returns of the macros a place to land: a client that cannot be made
  // counts as a failed pass and does not leave the outer function.
  const auto outcome = [&]() -> Result<> {
    VELMOR_TRY(auto client, client_for(login, kind));
    const SyncPass pass{client, login.account.id, cache, errors};
    return kind == DavKind::Calendars ? sync_calendars(pass, window, cctz::local_time_zone())
                                      : sync_address_books(pass);
  }();
  if (!outcome) errors.push_back(outcome.error().message);
  return outcome.has_value();
}

Result<> DavStore::save_synced(std::string_view account_id, DavCache& cache,
                               const std::vector<std::string>& errors) const {
  // One message is enough to keep the earlier date, yet the cache is saved all the same, with what
  // the passes did bring.
  if (errors.empty()) cache.synced_at = now_rfc3339(services_.clocks.wall());
  return save_dav_cache(cache_dir_, account_id, cache);
}

// The contacts that a compose window suggests.

Result<ContactsResult> DavStore::local_contacts(std::string_view account_id) const {
  VELMOR_CHECK(services_.accounts.find_account(account_id));
  return cached_contacts_view(account_id);
}

Result<ContactsResult> DavStore::cached_contacts_view(std::string_view account_id) const {
  VELMOR_TRY(const auto cache, load_dav_cache(cache_dir_, account_id));
  return build_contacts_result(account_id, cache);
}

Result<ContactsResult> DavStore::refresh_contacts(std::string_view account_id) {
  VELMOR_TRY(const auto account, services_.accounts.find_account(account_id));
  // The order matters: an account with CardDAV off never reaches the throttle, so no start is
  // recorded for it.
  if (!account.carddav.enabled || !contacts_refresh_times_.try_start(account_id, services_.clocks.steady())) {
    return cached_contacts_view(account_id);
  }

  auto result = download_contacts(account_id);
  const auto warn = [&](const std::string& text) {
    services_.journal.write_journal_line(Level::Warn, "contacts", text);
  };
  if (!result) {
    const auto& [code, message] = result.error();
    warn(fmt::format("compte {} : actualisation impossible ({}) : {}", account_id, code.text(), message));
  } else if (!result->errors.empty()) {
    warn(fmt::format("compte {} : actualisation partielle : {}", account_id, join(result->errors, " | ")));
  }
  // A refresh that failed as a whole gives its start back, so the next call may try again at once.
  // A partial one, with `refreshed` true and some errors, keeps it and waits like a full success.
  if (!result || !result->refreshed) contacts_refresh_times_.forget(account_id);
  return result;
}

Result<ContactsResult> DavStore::download_contacts(std::string_view account_id) {
  VELMOR_TRY(const auto login, services_.logins.current_login(account_id));
  const auto held = account_locks_.acquire(account_id);
  VELMOR_TRY(auto cache, load_dav_cache(cache_dir_, account_id));
  std::vector<std::string> errors;
  // The window is empty because the address book pass takes none.
  const bool refreshed = dav_sync_account(login, DavKind::AddressBooks, {}, cache, errors);
  // After a failed pass the file stays as it was, and the answer below still carries the contacts
  // held in memory, with the errors.
  if (refreshed) VELMOR_CHECK(save_synced(account_id, cache, errors));
  ContactsResult result = build_contacts_result(account_id, cache, std::move(errors));
  result.refreshed = refreshed;
  return result;
}

// Writing.

Result<> DavStore::save_event(std::string_view account_id, const DavEventWrite& event) {
  VELMOR_TRY(const auto login, login_to_write(account_id, DavKind::Calendars));
  VELMOR_TRY(const auto times, validate_event(event));
  return edit_collection(login, DavKind::Calendars, event.calendar_id, [&](CollectionEditor& calendar) -> Result<> {
    // Without a resource identifier the event is new, and one fresh identifier serves both the
    // resource and its text.
    if (!event.resource_id) {
      const std::string uid = new_resource_uid();
      return calendar.create(uid,
                             event_to_icalendar(uid, event, times, Timestamp::of(services_.clocks.wall()).seconds));
    }
    // An edit starts from the body of the version that the interface showed, found by its etag,
    // and not from the form alone.
    VELMOR_TRY(const auto shown, calendar.shown_version(*event.resource_id, event.etag, event_not_cached()));
    VELMOR_TRY(auto body, patch_vevent(shown.body, event, times, cctz::local_time_zone()));
    return calendar.replace(shown, std::move(body));
  });
}

Result<> DavStore::save_contact(std::string_view account_id, const DavContactWrite& contact) {
  VELMOR_TRY(const auto login, login_to_write(account_id, DavKind::AddressBooks));
  VELMOR_CHECK(validate_contact(contact));
  return edit_collection(
      login, DavKind::AddressBooks, contact.address_book_id, [&](CollectionEditor& book) -> Result<> {
        if (!contact.resource_id) {
          const std::string uid = new_resource_uid();
          return book.create(uid, vcard_properties(uid, contact));
        }
        VELMOR_TRY(const auto shown, book.shown_version(*contact.resource_id, contact.etag, dav_conflict()));
        VELMOR_TRY(auto body, merge_vcard(shown.body, contact));
        return book.replace(shown, std::move(body));
      });
}

Result<> DavStore::delete_resource(std::string_view account_id, DavKind kind, const ShownResource& shown) {
  VELMOR_TRY(const auto login, login_to_write(account_id, kind));
  return edit_collection(login, kind, shown.collection_id, [&](CollectionEditor& collection) -> Result<> {
    VELMOR_TRY(const auto cached, collection.shown_version(shown.resource_id, std::string(shown.etag), dav_conflict()));
    return collection.remove(cached);
  });
}

Result<Login> DavStore::login_to_write(std::string_view account_id, DavKind kind) {
  VELMOR_TRY(auto login, services_.logins.current_login(account_id));
  // A write to a disabled kind is refused, whereas a synchronisation merely skips it.
  if (!settings_of(login.account, kind).enabled) {
    return fail(invalid_configuration(fmt::format("{} n’est pas activé pour ce compte.", dialect_of(kind).name)));
  }
  return login;
}

Result<> DavStore::edit_collection(const Login& login, DavKind kind, std::string_view collection_id,
                                   const std::function<Result<>(CollectionEditor&)>& change) {
  const auto held = account_locks_.acquire(login.account.id);
  VELMOR_TRY(auto cache, load_dav_cache(cache_dir_, login.account.id));
  VELMOR_TRY(auto collection_url, writable_collection_url(cache, kind, collection_id));
  VELMOR_TRY(auto client, client_for(login, kind));
  CollectionEditor editor(client, cache, kind, std::move(collection_url));
  // A failed change returns before the save, so nothing it did to the loaded cache reaches the
  // file.
  VELMOR_CHECK(change(editor));
  return save_dav_cache(cache_dir_, login.account.id, cache);
}

}  // namespace velmor::dav
