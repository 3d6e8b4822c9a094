#pragma once

#include <string_view>

#include "base/result.hpp"
#include "engine/accounts/account.hpp"

/// Pure checks of what the user entered. The first that fails gives its `invalid_configuration` message.
namespace velmor {

Result<> validate_account(const NewAccount& account);
Result<> validate_smtp_settings(const SmtpSettings& smtp);
/// Both of an account's DAV addresses, even one whose setting is off.
Result<> check_dav_urls(const NewAccount& account);

/// The caller trims the address.
bool is_valid_email_address(std::string_view address);

/// With the host and the user name trimmed.
SmtpSettings normalize_smtp_settings(SmtpSettings smtp);

}  // namespace velmor
