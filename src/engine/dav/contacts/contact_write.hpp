#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"
#include "engine/dav/contacts/vcard.hpp"

/// The contact as the interface's form sends it: its checks, and the card that it makes.
namespace velmor::dav {

struct DavContactWrite {
  std::string address_book_id{};
  /// None for a new contact.
  std::optional<std::string> resource_id{};
  std::optional<std::string> etag{};
  /// Not used: a card keeps the UID that it has.
  std::optional<std::string> uid{};
  std::string first_name{};
  std::string last_name{};
  std::string display_name{};
  std::vector<DavContactValue> emails{};
  std::vector<DavContactValue> phones{};
  std::string organization{};
  std::string title{};
  std::string note{};

  static void fields(auto& self, auto&& field) {
    field("addressBookId", self.address_book_id);
    field("resourceId", self.resource_id);
    field("etag", self.etag);
    field("uid", self.uid);
    field("firstName", self.first_name);
    field("lastName", self.last_name);
    field("displayName", self.display_name);
    field("emails", self.emails, json::Presence::Defaulted);
    field("phones", self.phones, json::Presence::Defaulted);
    field("organization", self.organization, json::Presence::Defaulted);
    field("title", self.title, json::Presence::Defaulted);
    field("note", self.note, json::Presence::Defaulted);
  }
};

/// A new contact needs a display name; an existing one may do without, as long as its card has none.
Result<> validate_contact(const DavContactWrite& contact);

/// The vCard 3.0 of a new contact.
std::string vcard_properties(std::string_view uid, const DavContactWrite& contact);

/// The stored card with what the user changed in the form. A line whose value is unchanged stays as it is, with all
/// that the form does not show. `dav_conflict` when the text holds no card, `invalid_configuration` when the card has a
/// name and the contact none.
Result<std::string> merge_vcard(std::string_view stored, const DavContactWrite& contact);

}  // namespace velmor::dav
