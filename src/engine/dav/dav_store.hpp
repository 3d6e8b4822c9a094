#pragma once

#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

#include "base/fifo_lock.hpp"
#include "base/time.hpp"
#include "engine/accounts/logins.hpp"
#include "engine/dav/calendar/event_write.hpp"
#include "engine/dav/contacts/contact_write.hpp"
#include "engine/dav/protocol/dialect.hpp"
#include "engine/dav/refresh_throttle.hpp"
#include "engine/dav/snapshot.hpp"
#include "engine/journal.hpp"
#include "net/tls_config.hpp"

namespace velmor::dav {

class CollectionEditor;
struct DavClient;

/// Two RFC 3339 texts, as the interface sends them.
struct Period {
  std::string_view start;
  std::string_view end;
};

struct SyncChoice {
  bool calendars = false;
  bool contacts = false;
};

/// An event or a contact, in the version that the interface showed.
struct ShownResource {
  std::string_view collection_id;
  std::string_view resource_id;
  std::string_view etag;
};

/// The calendars and address books of every account. Nothing is kept in memory: each operation loads the account's
/// cache file. One that changes it holds the account's DAV lock from the load to the save, across its requests; the
/// lock serves in order of arrival. One that only reads takes no lock and uses no network.
///
/// An account's consultation mode concerns its mail: here only a collection's own rights refuse a write.
class DavStore {
 public:
  struct Services {
    const AccountStore& accounts;
    Logins& logins;
    Journal& journal;
    net::TlsConfig tls_config;
    Clocks clocks;
    std::stop_token stop;
  };

  DavStore(const std::filesystem::path& data_root, Services services);

  [[nodiscard]] Result<DavSnapshot> cached(std::string_view account_id, Period period) const;
  /// Runs a pass for each kind that is both chosen and enabled. Their failures are in the snapshot's `errors`.
  Result<DavSnapshot> sync(std::string_view account_id, Period period, SyncChoice choice);

  [[nodiscard]] Result<ContactsResult> local_contacts(std::string_view account_id) const;
  /// Answers from the cache alone when CardDAV is off, or was refreshed a short while ago.
  Result<ContactsResult> refresh_contacts(std::string_view account_id);

  Result<> save_event(std::string_view account_id, const DavEventWrite& event);
  Result<> save_contact(std::string_view account_id, const DavContactWrite& contact);
  /// An event goes with its whole series.
  Result<> delete_resource(std::string_view account_id, DavKind kind, const ShownResource& shown);

 private:
  [[nodiscard]] Result<DavClient> client_for(const Login& login, DavKind kind) const;
  [[nodiscard]] Result<ContactsResult> cached_contacts_view(std::string_view account_id) const;
  Result<Login> login_to_sync(std::string_view account_id, SyncChoice choice);
  Result<Login> login_to_write(std::string_view account_id, DavKind kind);

  /// False when the pass failed as a whole, which adds its message to `errors` too.
  bool dav_sync_account(const Login& login, DavKind kind, const Window& window, DavCache& cache,
                        std::vector<std::string>& errors) const;
  /// Dates the cache when nothing failed.
  Result<> save_synced(std::string_view account_id, DavCache& cache, const std::vector<std::string>& errors) const;
  Result<ContactsResult> download_contacts(std::string_view account_id);

  /// Runs `change` under the account's lock, and saves the cache when it succeeds.
  Result<> edit_collection(const Login& login, DavKind kind, std::string_view collection_id,
                           const std::function<Result<>(CollectionEditor&)>& change);

  const std::filesystem::path cache_dir_;
  const Services services_;
  KeyedLocks account_locks_;
  RefreshThrottle contacts_refresh_times_;
};

}  // namespace velmor::dav
