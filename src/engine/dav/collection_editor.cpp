/*
 * Finds the URL of a collection that may be written, and sends creations, replacements and
 * deletions of its resources to the server. An edit or a removal begins with shown_version(),
 * whose result carries the URL and etag that replace() or remove() then sends. The cache map
 * changes after the server call succeeds, so a failed write leaves it as it was.
 */
#include "engine/dav/collection_editor.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/uuid.hpp"
#include "engine/dav/errors.hpp"
#include "engine/dav/protocol/conditional_writes.hpp"
#include "engine/errors.hpp"

namespace velmor::dav {
namespace {

template <typename Collection>
Result<std::string> find_writable(const std::vector<Collection>& collections, std::string_view id,
                                  std::string_view subject, std::string read_only_message) {
  const auto found = std::ranges::find(collections, id, &Collection::id);
  if (found == collections.end()) return fail(not_found(subject));
  if (found->read_only) return fail("dav_read_only", std::move(read_only_message));
  return found->url;
}

/// Inside the collection, even when its URL lacks the final slash.
std::optional<net::Url> member_url(std::string_view collection_url, std::string_view name) {
  const auto collection = net::Url::parse(collection_url);
  if (!collection) return std::nullopt;
  const std::string_view path = collection->path();
  // Empty when the URL ends with a slash.
  const std::string_view last_segment = path.substr(path.rfind('/') + 1);
  // Resolving a relative reference drops what follows the last slash, so that segment is said
  // again: "/dav/work" gives "./work/a.ics" and "/dav/work/" gives "./a.ics", both ending as
  // "/dav/work/a.ics". The leading "./" keeps a colon in the segment from reading as a scheme.
  return net::Url::parse(fmt::format("./{}{}{}", last_segment, last_segment.empty() ? "" : "/", name), *collection);
}

}  // namespace

Result<std::string> writable_collection_url(const DavCache& cache, DavKind kind, std::string_view collection_id) {
  if (kind == DavKind::Calendars) {
    return find_writable(cache.calendars, collection_id, "Agenda", "Cet agenda est en lecture seule.");
  }
  return find_writable(cache.address_books, collection_id, "Carnet d’adresses",
                       "Ce carnet d’adresses est en lecture seule.");
}

std::string new_resource_uid() { return random_uuid() + "@velmor-desktop"; }

// Keeps references to the client and to one of the cache's two maps, so both objects must outlive
// the editor.
CollectionEditor::CollectionEditor(DavClient& client, DavCache& cache, DavKind kind, std::string collection_url)
    : client_(client),
      resources_(kind == DavKind::Calendars ? cache.calendar_resources : cache.contact_resources),
      kind_(kind),
      collection_url_(std::move(collection_url)) {}

Result<CachedResource> CollectionEditor::shown_version(std::string_view resource_id,
                                                       const std::optional<std::string>& etag,
                                                       const EngineError& uncached) const {
  // The cache is keyed by full URL, so the id is resolved before the lookup.
  VELMOR_TRY(const auto url, dav_resolve_href(client_, resource_id));
  const auto cached = resources_.find(resource_key(collection_url_, url.text()));
  if (cached == resources_.end()) return fail(uncached);
  // Two absent etags count as equal; an absent one against a present one is a conflict.
  if (cached->second.etag != etag) return fail(dav_conflict());
  return cached->second;
}

Result<> CollectionEditor::create(std::string_view uid, std::string body) {
  const auto url = member_url(collection_url_, fmt::format("{}{}", uid, dialect_of(kind_).extension));
  if (!url) {
    return fail(invalid_configuration(kind_ == DavKind::Calendars ? "Adresse de l’agenda invalide."
                                                                  : "Adresse du carnet invalide."));
  }
  return put(url->text(), std::move(body), std::nullopt);
}

Result<> CollectionEditor::replace(const CachedResource& shown, std::string body) {
  // Sends the etag of the version shown, not one looked up again at this point.
  return put(shown.resource_url, std::move(body), shown.etag);
}

Result<> CollectionEditor::remove(const CachedResource& shown) {
  VELMOR_CHECK(dav_delete_resource(client_, shown.resource_url, shown.etag));
  // Reached after a successful deletion; on an error the entry stays.
  resources_.erase(resource_key(collection_url_, shown.resource_url));
  return {};
}

Result<> CollectionEditor::put(std::string url, std::string body, const std::optional<std::string>& etag) {
  VELMOR_TRY(auto new_etag, dav_put_resource(client_, url, body, dialect_of(kind_).content_type, etag));
  // The body was needed for the request, so it is moved just now. The new etag is stored with it,
  // ready for the next edit.
  put_cached_resource(resources_, {collection_url_, std::move(url), std::move(new_etag), std::move(body)});
  return {};
}

}  // namespace velmor::dav
