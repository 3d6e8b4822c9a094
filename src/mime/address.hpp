#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::mime {

/// One entry of an address field, as valid UTF-8.
struct Address {
  std::string name;     ///< The display name, decoded and trimmed; may be empty.
  std::string address;  ///< As the sender wrote it, Punycode included; empty when the entry is only a name.

  bool operator==(const Address&) const = default;
};

/// The entries of an unfolded From, To, Cc or Reply-To value, with each group replaced by its members.
/// Malformed values give what can be made of them, in linear time.
std::vector<Address> parse_addresses(std::string_view value);

/// The sender as lists show it: the first entry, named by its address when it has no name. Empty when there is none.
Address first_address(const std::vector<Address>& addresses);

/// "Name <address>", or the bare address; nothing for an entry without address.
std::optional<std::string> format_address(const Address& address);

/// `format_address` of each entry that has an address.
std::vector<std::string> address_list(const std::vector<Address>& addresses);

}  // namespace velmor::mime
