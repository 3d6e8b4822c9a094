#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dav/cache/records.hpp"
#include "engine/dav/contacts/vcard.hpp"

/// The contacts and groups that the interface shows, rebuilt from the cached cards on each request.
namespace velmor::dav {

struct ContactView {
  std::string id{};
  /// The resource URL when the card has none.
  std::string uid{};
  std::string first_name{};
  std::string last_name{};
  std::string display_name{};
  std::vector<DavContactValue> emails{};
  std::vector<DavContactValue> phones{};
  std::optional<std::string> organization{};
  std::optional<std::string> title{};
  std::optional<std::string> note{};
  std::string account_id{};
  std::string address_book_id{};
  std::string address_book_name{};
  std::string resource_id{};
  std::string etag{};
  bool read_only = false;

  static void fields(auto& self, auto&& field) {
    field("id", self.id);
    field("uid", self.uid);
    field("firstName", self.first_name);
    field("lastName", self.last_name);
    field("displayName", self.display_name);
    field("emails", self.emails);
    field("phones", self.phones);
    field("organization", self.organization);
    field("title", self.title);
    field("note", self.note);
    field("accountId", self.account_id);
    field("addressBookId", self.address_book_id);
    field("addressBookName", self.address_book_name);
    field("resourceId", self.resource_id);
    field("etag", self.etag);
    field("readOnly", self.read_only);
  }
};

struct ContactGroupView {
  std::string id;
  std::string name;
  std::string account_id;
  std::string address_book_id;
  /// Mail addresses, without repeats.
  std::vector<std::string> members;
  std::uint64_t unresolved_members = 0;

  static void fields(auto& self, auto&& field) {
    field("id", self.id);
    field("name", self.name);
    field("accountId", self.account_id);
    field("addressBookId", self.address_book_id);
    field("members", self.members);
    field("unresolvedMembers", self.unresolved_members);
  }
};

struct ContactsView {
  /// By display name in lower case, compared as bytes.
  std::vector<ContactView> contacts;
  std::vector<ContactGroupView> groups;
};

/// A card with no name, address or number is left out. A group's members may be in any book of the account.
ContactsView build_contacts_view(std::string_view account_id, const DavCache& cache);

}  // namespace velmor::dav
