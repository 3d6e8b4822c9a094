/*
 * Turns the cached cards of one account into contacts ordered by name and groups whose members are
 * mail addresses. A first pass parses each resource whose address book is known and reads its card
 * as a group or a contact. Groups leave that pass with raw entries, since an entry may name a
 * contact that is read later. Once the contacts are in their final order, they are indexed by UID
 * and the groups are resolved through that index.
 */
#include "engine/dav/contacts/contacts_view.hpp"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/digest.hpp"
#include "base/text.hpp"

namespace velmor::dav {
namespace {

constexpr std::string_view kMailScheme = "mailto:";
constexpr std::string_view kUidScheme = "urn:uuid:";

/// Where a card is kept.
struct CardSource {
  std::string_view account_id;
  const DavAddressBook& book;
  const CachedResource& resource;

  [[nodiscard]] std::string id() const {
    // Made from where the card is kept, not from its content, so an edit to the card leaves the id
    // unchanged.
    return name_digest_text(fmt::format("{}\n{}", account_id, resource.resource_url));
  }
};

std::optional<ContactView> read_contact(const Properties& card, const CardSource& source) {
  const auto name = name_components(card);
  ContactView contact{
      .id = source.id(),
      .uid = text_property(card, "UID").value_or(source.resource.resource_url),
      .first_name = component_text(name[1]),
      .last_name = component_text(name[0]),
      .display_name = text_property(card, "FN").value_or(""),
      .emails = typed_values(card, "EMAIL"),
      .phones = typed_values(card, "TEL"),
      .organization = structured_text(card, "ORG"),
      .title = text_property(card, "TITLE"),
      .note = text_property(card, "NOTE"),
      .account_id = std::string(source.account_id),
      .address_book_id = source.book.id,
      .address_book_name = source.book.name,
      .resource_id = source.resource.resource_url,
      .etag = source.resource.etag,
      .read_only = source.book.read_only,
  };
  // The outer trim drops the space that a missing part leaves: with only the last name "Doe", "
  // Doe" becomes "Doe". With neither part the result is empty, which the next test relies on.
  if (trim(contact.display_name).empty()) contact.display_name = trim(contact.first_name + ' ' + contact.last_name);
  if (contact.display_name.empty() && contact.emails.empty() && contact.phones.empty()) return std::nullopt;
  return contact;
}

/// The first whole card of a resource, which is the one that an edit changes; every line when none is whole.
Component card_of(const ContentObject& object) {
  auto cards = object.components("VCARD");
  if (cards.empty()) return {.properties = object.lines()};
  return std::move(cards.front());
}

/// Its `members` are still the card's entries.
ContactGroupView read_group(const Properties& card, const CardSource& source) {
  return {.id = source.id(),
          .name = text_property(card, "FN").value_or(source.book.name),
          .account_id = std::string(source.account_id),
          .address_book_id = source.book.id,
          .members = group_members(card)};
}

// Sorts pairs of key and position, then moves each contact once. The position breaks ties, so
// contacts with the same lower-case name keep the order they came in.
std::vector<ContactView> sorted_by_name(std::vector<ContactView> contacts) {
  std::vector<std::pair<std::string, std::size_t>> order;
  order.reserve(contacts.size());
  for (const ContactView& contact : contacts) order.emplace_back(to_lower(contact.display_name), order.size());
  std::ranges::sort(order);

  std::vector<ContactView> sorted;
  sorted.reserve(contacts.size());
  for (const auto& [name, index] : order) sorted.push_back(std::move(contacts[index]));
  return sorted;
}

/// Programs disagree on whether the prefix is part of the UID, so it is compared without.
std::string_view bare_uid(std::string_view uid) {
  return uid.starts_with(kUidScheme) ? uid.substr(kUidScheme.size()) : uid;
}

using ContactsByUid = std::unordered_map<std::string_view, const ContactView*>;

/// The addresses that one entry stands for; none when it names nobody.
std::optional<std::vector<std::string>> member_addresses(std::string_view entry, const ContactsByUid& contacts) {
  if (starts_with_ignoring_case(entry, kMailScheme)) {
    entry.remove_prefix(kMailScheme.size());
    if (entry.contains('@')) return std::vector{std::string(entry)};
  }
  // A UID may hold an at sign, as this program's own do.
  if (const auto found = contacts.find(bare_uid(entry)); found != contacts.end()) {
    // A contact without mail gives an empty list, not none: the entry counts as resolved and adds
    // no member.
    std::vector<std::string> addresses;
    for (const DavContactValue& email : found->second->emails) addresses.push_back(email.value);
    return addresses;
  }
  if (entry.contains('@') && !entry.starts_with(kUidScheme)) return std::vector{std::string(entry)};
  return std::nullopt;
}

void resolve_group_members(ContactGroupView& group, const ContactsByUid& contacts) {
  std::unordered_set<std::string> seen;
  // The raw entries are moved out first, so the same list can be refilled with addresses during
  // the loop.
  for (const std::string& entry : std::exchange(group.members, {})) {
    const auto addresses = member_addresses(entry, contacts);
    if (!addresses) {
      ++group.unresolved_members;
      continue;
    }
    for (const std::string& address : *addresses) {
      if (seen.insert(address).second) group.members.push_back(address);
    }
  }
}

}  // namespace

ContactsView build_contacts_view(std::string_view account_id, const DavCache& cache) {
  const auto books = index_by_url(cache.address_books);
  ContactsView view;
  for (const auto& [key, resource] : cache.contact_resources) {
    const auto book = books.find(resource.collection_url);
    if (book == books.end()) continue;
    // Content lines point into text that they do not own, so the object stays a named local while
    // its card is read.
    const ContentObject object(resource.body);
    const Component whole = card_of(object);
    const Properties& card = whole.properties;
    const CardSource source{account_id, *book->second, resource};
    if (is_group(card)) {
      view.groups.push_back(read_group(card, source));
    } else if (auto contact = read_contact(card, source)) {
      view.contacts.push_back(*std::move(contact));
    }
  }
  // Must come before the index is built: the index holds pointers to these contacts and views of
  // their UIDs, which moving them would leave dangling.
  view.contacts = sorted_by_name(std::move(view.contacts));

  ContactsByUid contacts;
  // The first contact in name order keeps a UID that several share, as emplace does not replace an
  // entry.
  for (const ContactView& contact : view.contacts) contacts.emplace(bare_uid(contact.uid), &contact);
  for (ContactGroupView& group : view.groups) resolve_group_members(group, contacts);
  return view;
}

}  // namespace velmor::dav
