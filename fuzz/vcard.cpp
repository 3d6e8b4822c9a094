// Cards as a server stores them, separated here by NUL bytes: read into the contacts and groups that the interface
// shows, then each contact edited as the form edits it, and the result read again, where the edit must show and the
// fields that it left alone read as they did.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "engine/dav/cache/records.hpp"
#include "engine/dav/contacts/contact_write.hpp"
#include "engine/dav/contacts/contacts_view.hpp"

namespace {

namespace dav = velmor::dav;

// Each contact shown costs a merge and a second view, so this bound keeps one input quick.
constexpr std::size_t kMaxCards = 8;

// Makes two sure changes: Durand becomes Durand Martin, and one address is added at the end. A
// note is supplied only where the contact has none. Absent organisation and title become empty
// strings, the form in which the check below compares them.
dav::DavContactWrite edited(const dav::ContactView& contact) {
  auto emails = contact.emails;
  emails.push_back({.value = "ana@example.test", .label = "work"});
  return {
      .address_book_id = contact.address_book_id,
      .resource_id = contact.resource_id,
      .etag = contact.etag,
      .first_name = contact.first_name,
      .last_name = contact.last_name + " Martin",
      .display_name = contact.display_name,
      .emails = std::move(emails),
      .phones = contact.phones,
      .organization = contact.organization.value_or(""),
      .title = contact.title.value_or(""),
      .note = contact.note.value_or("Rappeler"),
  };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  dav::DavCache cache;
  cache.address_books.push_back(
      {.id = "book-1", .account_id = "acc-1", .name = "Contacts", .url = "https://dav.example.test/ana/contacts/"});
  const std::string& book = cache.address_books.front().url;
  std::size_t count = 0;
  // The length is given because a literal read up to its NUL would make an empty separator.
  for (const auto card : velmor::split(input, std::string_view("\0", 1))) {
    if (++count > kMaxCards) break;
    // The count in the URL keeps the cards apart in the cache: the first is card-1.vcf, the eighth
    // card-8.vcf.
    dav::put_cached_resource(cache.contact_resources, {.collection_url = book,
                                                       .resource_url = fmt::format("{}card-{}.vcf", book, count),
                                                       .etag = "\"1\"",
                                                       .body = std::string(card)});
  }

  const auto view = dav::build_contacts_view("acc-1", cache);
  for (const auto& contact : view.contacts) {
    const auto write = edited(contact);
    // A contact that the form's own validation refuses is passed over, as is one whose card is not
    // found or does not merge: the check concerns only edits that were accepted.
    if (!dav::validate_contact(write)) continue;
    const auto key = dav::resource_key(book, contact.resource_id);
    const auto stored = cache.contact_resources.find(key);
    if (stored == cache.contact_resources.end()) continue;
    const auto merged = dav::merge_vcard(stored->second.body, write);
    if (!merged) continue;
    // The edited card goes alone into a fresh cache, so no other card can satisfy the check, and
    // the first cache still holds the original bodies for the contacts that follow.
    dav::DavCache saved;
    saved.address_books = cache.address_books;
    dav::put_cached_resource(saved.contact_resources,
                             {.collection_url = book, .resource_url = contact.resource_id, .body = *merged});
    const auto again = dav::build_contacts_view("acc-1", saved);
    // What the edit left alone reads as it did.
    const auto is_edited = [&](const dav::ContactView& shown) {
      // Addresses must match in number, order and value, but their labels are not compared. Phones
      // are compared whole, with those of the contact before the edit. The first name, display
      // name and note are not checked.
      return shown.last_name == write.last_name &&
             std::ranges::equal(shown.emails, write.emails, {}, &dav::DavContactValue::value,
                                &dav::DavContactValue::value) &&
             shown.phones == contact.phones && shown.organization.value_or("") == write.organization &&
             shown.title.value_or("") == write.title;
    };
    // One matching contact is enough, so the view may show others beside it.
    if (std::ranges::none_of(again.contacts, is_edited)) {
      fmt::print(stderr, "The edit of {} does not show in:\n{}\n", contact.display_name, *merged);
      std::abort();
    }
  }
  return 0;
}
