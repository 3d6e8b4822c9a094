#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The adapter over GMime's date and transfer decoders; no other file sees the library.
///
/// Its message parser is not used, since it builds objects for any number of parts and headers; nor is its header
/// decoder, which drops the encoded words that follow a padded one, in subjects and file names alike.
namespace velmor::mime {

/// An RFC 5322 date as RFC 3339 text in its own offset, "Z" for zero; nothing when it is no date.
std::optional<std::string> decode_date(std::string_view value);

/// The bytes that `body` stands for under a Content-Transfer-Encoding; an unknown one leaves them as they are.
std::string decode_transfer(std::string_view body, std::string_view encoding);

}  // namespace velmor::mime
