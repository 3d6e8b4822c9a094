#pragma once

#include <cstdint>
#include <span>

#include "net/url.hpp"

/// What a message may make the program contact: never this computer, nor its local network.
namespace velmor {

/// `address` is 4 or 16 bytes in network order.
bool is_public_ip(std::span<const std::uint8_t> address);

/// A web URL without credentials, whose host is a public address or a name that does not look local. A name can
/// resolve to anything, so each address must still pass `is_public_ip` when it is dialled.
bool is_public_http_url(const net::Url& url);

}  // namespace velmor
