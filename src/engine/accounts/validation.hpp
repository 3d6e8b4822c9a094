#pragma once

#include <string_view>

#include "base/result.hpp"
#include "engine/accounts/account.hpp"

/// Pure checks of what the user entered. The first that fails gives its `invalid_configuration` message.
namespace velmor {

Result<> validate_account(const NewAccount& account);
Result<> validate_smtp_settings(const SmtpSettings& smtp);
/// `kind` is "IMAP" or "SMTP".
Result<> validate_server_host(std::string_view host, std::string_view kind);
Result<> check_graphic_signature(const GraphicSignature& graphic);
/// `label` is "CalDAV" or "CardDAV". An address is checked even when its setting is off.
Result<> check_dav_url(const DavSettings& dav, std::string_view label);
/// Both of an account's DAV addresses.
Result<> check_dav_urls(const NewAccount& account);

/// The caller trims the address.
bool is_valid_email_address(std::string_view address);

/// With the host and the user name trimmed.
SmtpSettings normalize_smtp_settings(SmtpSettings smtp);

}  // namespace velmor
