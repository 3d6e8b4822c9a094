/*
 * Brings the cached address books of one account in line with the server. Each discovered book is
 * listed, its new or changed cards are fetched together, then singly where that fell short, and
 * the mirror stores them before it drops what is no longer listed. A book that fails carries its
 * error, and as a rule the others still go on.
 */
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "engine/dav/sync/collection_mirror.hpp"
#include "engine/dav/sync/sync_pass.hpp"

namespace velmor::dav {
namespace {

constexpr std::uint64_t kMaxFailedFetches = 100;

/// Fetches one by one the cards that the multiget left out, and counts those that stay unread. A card too large or too
/// slow to come alone is not asked for again.
std::uint64_t fetch_missing_cards(DavClient& client, std::span<const ListingEntry> wanted, Multiget& multiget) {
  FetchedResources& fetched = multiget.fetched;
  std::uint64_t failed = multiget.set_aside.size();
  std::unordered_set<std::string_view> set_aside;
  for (const SetAside& card : multiget.set_aside) set_aside.insert(card.entry.url);
  for (const ListingEntry& entry : wanted) {
    if (fetched.contains(entry.url) || set_aside.contains(entry.url)) continue;
    // Cards set aside count towards the limit too: with 30 of them, 70 single failures reach 100,
    // and the cards still missing are then counted as failed without a request.
    if (auto card = failed < kMaxFailedFetches ? fetch_single_card(client, entry) : std::nullopt) {
      fetched.emplace(entry.url, *std::move(card));
    } else {
      ++failed;
    }
  }
  return failed;
}

/// Sets the book's counters once its cards are in.
Result<> sync_cards(SyncPass& pass, const net::Url& url, DavAddressBook& book) {
  VELMOR_TRY(const auto answer, dav_list_members(pass.client, url, DavKind::AddressBooks));
  VELMOR_TRY(const auto listing, parse_listing_entries(pass.client, answer, url, DavKind::AddressBooks));
  CollectionMirror mirror(pass.cache.contact_resources, book.url);
  const auto wanted = mirror.entries_to_fetch(listing.entries);
  VELMOR_TRY(auto fetched, dav_multiget(pass.client, url, wanted, DavKind::AddressBooks));

  book.member_count = listing.entries.size();
  book.ignored_members = listing.ignored_members;
  // The cards fetched singly join `fetched`, so this comes before the store that takes it over.
  book.unreadable_members = fetch_missing_cards(pass.client, wanted, fetched);
  mirror.store(wanted, std::move(fetched.fetched));
  // The listing names the whole book, so a cached card missing from it is gone. Had the listing or
  // the multiget failed, the function would have returned above with the cache untouched.
  mirror.remove_unlisted(listing.entries, [](const CachedResource&) { return true; });
  // Older copies count: the book fails only when the server lists cards and the cache holds none
  // at all for it.
  if (listing.entries.empty() || !mirror.empty()) return {};
  return fail("dav_incomplete",
              fmt::format("{} fiche(s) annoncée(s) par le serveur, aucune lisible.", listing.entries.size()));
}

}  // namespace

Result<> sync_address_books(SyncPass pass) {
  VELMOR_TRY(const auto collections, pass.discover(DavKind::AddressBooks));
  // The old list is still read for its counts, so it is replaced only after the loop.
  const auto known = index_by_url(pass.cache.address_books);
  std::vector<DavAddressBook> books;
  for (const DiscoveredCollection& collection : collections) {
    DavAddressBook book{.id = pass.collection_id(collection.url),
                        .account_id = std::string(pass.account_id),
                        .name = collection.name,
                        .url = collection.url.text(),
                        .read_only = collection.no_write_right,
                        .path = collection.full_name};
    if (collection.parent_url) book.parent_id = pass.collection_id(*collection.parent_url);
    // The last count stands when the book cannot be listed.
    if (const auto before = known.find(book.url); before != known.end())
      book.member_count = before->second->member_count;
    if (const auto synced = sync_cards(pass, collection.url, book); !synced) {
      VELMOR_TRY(book.error, pass.note_failure(book.path, synced.error()));
    }
    // A failed book is kept in the list too, or replace_collections would drop its cached cards.
    books.push_back(std::move(book));
  }
  replace_collections(pass.cache.address_books, pass.cache.contact_resources, std::move(books));
  return {};
}

}  // namespace velmor::dav
