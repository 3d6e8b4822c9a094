/*
 * Stores, loads and removes passwords through libsecret, each under a pair of service and user
 * name. Every operation builds a fresh `Entry`, which opens the service, makes blocking calls on
 * the calling thread and lets everything go again. The stop token cancels those calls. Failures
 * are sorted into a password that does not exist and a keyring that cannot be reached or may be
 * locked.
 */
#include <string>

#include <fmt/format.h>
#include <libsecret/secret.h>

#include "platform/linux/glib.hpp"
#include "platform/native.hpp"

namespace velmor::platform {
namespace {

using Secret = Handle<SecretValue, secret_value_unref>;

/// Keeps the signals of one call's D-Bus proxies on the calling thread, away from the windows' main loop.
class PrivateContext {
 public:
  // Pushing and popping must happen on one thread, so an object of this class has to end where it
  // began.
  PrivateContext() { g_main_context_push_thread_default(context_.get()); }
  PrivateContext(const PrivateContext&) = delete;
  PrivateContext& operator=(const PrivateContext&) = delete;
  // Runs what is still queued, without waiting for more, since nobody would serve this context
  // after the pop.
  ~PrivateContext() {
    while (g_main_context_iteration(context_.get(), FALSE) != FALSE) continue;
    g_main_context_pop_thread_default(context_.get());
  }

 private:
  Handle<GMainContext, g_main_context_unref> context_{g_main_context_new()};
};

/// One password in the Secret Service, reached afresh: the keyring may have been locked or restarted since the last.
class Entry {
 public:
  // A failure to open leaves `service_` null, and the operations report it. The label is only for
  // display: the name "mail" in the service "app" becomes "mail.app". The two attributes are what
  // a look-up goes by.
  Entry(std::string_view service, std::string_view name, const std::stop_token& stop)
      : label_(fmt::format("{}.{}", name, service)), cancellation_(stop) {
    add_attribute("service", service);
    add_attribute("username", name);
    service_.reset(secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION,
                                            cancellation_.get(), nullptr));
  }

  Result<void, SecretError> store(std::string_view text) {
    // The length is passed along because a view need not end in a null.
    const Secret secret(secret_value_new(text.data(), static_cast<gssize>(text.size()), "text/plain"));
    return succeeded(service_ &&
                     secret_service_store_sync(service_.get(), nullptr, attributes_.get(), SECRET_COLLECTION_DEFAULT,
                                               label_.c_str(), secret.get(), cancellation_.get(), nullptr) != FALSE);
  }

  Result<std::string, SecretError> load() {
    VELMOR_CHECK(succeeded(service_ != nullptr));
    ErrorSlot error;
    const Secret secret(
        secret_service_lookup_sync(service_.get(), nullptr, attributes_.get(), cancellation_.get(), error.out()));
    // A keyring that stays locked answers like an empty one: nothing, and no error.
    if (!secret) return fail(error.failed() || may_be_locked_away() ? SecretError::Unavailable : SecretError::Missing);
    gsize size = 0;
    const char* text = secret_value_get(secret.get(), &size);
    return std::string(text, size);
  }

  // An absent password fails with Missing, from the look-up. A service that could not be opened
  // ends there too, so the pointer below is not null.
  Result<void, SecretError> remove() {
    VELMOR_CHECK(load());  // Clearing passes over what is locked; a look-up asks to unlock it.
    return succeeded(
        secret_service_clear_sync(service_.get(), nullptr, attributes_.get(), cancellation_.get(), nullptr) != FALSE);
  }

 private:
  static Result<void, SecretError> succeeded(bool success) {
    if (!success) return fail(SecretError::Unavailable);
    return {};
  }

  void add_attribute(const char* key, std::string_view value) {
    g_hash_table_insert(attributes_.get(), g_strdup(key), g_strndup(value.data(), value.size()));
  }

  // Asks without unlocking anything. An entry that is listed here, though the look-up returned
  // nothing, must be locked; an error counts as a possible lock as well.
  bool may_be_locked_away() {
    ErrorSlot error;
    GList* items = secret_service_search_sync(service_.get(), nullptr, attributes_.get(), SECRET_SEARCH_NONE,
                                              cancellation_.get(), error.out());
    const bool listed = items != nullptr;
    g_list_free_full(items, g_object_unref);
    if (listed || error.failed()) return true;
    // Some keyrings do not even list the entries of a locked collection.
    const Object<SecretCollection> collection(secret_collection_for_alias_sync(
        service_.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellation_.get(), error.out()));
    // No error and no collection means that there is no default keyring, hence nothing locked:
    // `load` then answers Missing.
    return error.failed() || (collection && secret_collection_get_locked(collection.get()) != FALSE);
  }

  // The order matters: the context must be in place before the service is opened, and must outlast
  // it, so that the proxies' last signals are still served. The cancellation and the attributes
  // are likewise ready before the constructor's body uses them.
  PrivateContext context_;
  std::string label_;
  Cancellation cancellation_;
  Handle<GHashTable, g_hash_table_unref> attributes_{g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free)};
  Object<SecretService> service_;
};

// Keeps only the service's name between calls, so calls share no connection. Each one blocks its
// thread, possibly until the user has answered a prompt to unlock.
class Keyring final : public SecretStore {
 public:
  explicit Keyring(std::string_view service) : service_(service) {}

  Result<void, SecretError> store(std::string_view name, std::string_view secret, std::stop_token stop) override {
    return Entry(service_, name, stop).store(secret);
  }

  Result<std::string, SecretError> load(std::string_view name, std::stop_token stop) override {
    return Entry(service_, name, stop).load();
  }

  Result<void, SecretError> remove(std::string_view name, std::stop_token stop) override {
    return Entry(service_, name, stop).remove();
  }

 private:
  std::string service_;
};

}  // namespace

std::unique_ptr<SecretStore> make_secret_store(std::string_view service) { return std::make_unique<Keyring>(service); }

}  // namespace velmor::platform
