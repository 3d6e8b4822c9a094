#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmor::net {

/// The canonical text of the host of a web URL: a domain (through IDNA), an IPv4 address in any of the numeric forms
/// that browsers read, or a bracketed IPv6 address. Nothing when it is none of these.
std::optional<std::string> parse_web_host(std::string_view text);

/// The same for a scheme that the URL Standard does not know, whose host is an IPv6 address or an opaque text.
std::optional<std::string> parse_opaque_host(std::string_view text);

}  // namespace velmor::net
