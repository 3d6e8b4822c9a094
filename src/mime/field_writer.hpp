#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.hpp"
#include "mime/address.hpp"

/// Writes header fields: each function gives one whole field, folded, with its final CRLF.
/// Free text is encoded, so whatever it holds stays inside its field.
namespace velmor::mime {

/// RFC 5322, without the line's end.
constexpr std::size_t kMaxLineLength = 998;

/// Any UTF-8 text, as RFC 2047 encoded words where it could not be read back otherwise.
std::string text_field(std::string_view name, std::string_view text);

/// Names are free text. Addresses must hold no control character, white space or angle bracket; those that are not
/// ASCII are written as they are (RFC 6532).
std::string address_field(std::string_view name, const std::vector<Address>& addresses);

/// An id has no encoded form: it must hold no control character and fit on a line.
bool is_writable_message_id(std::string_view id);
/// Takes writable ids, without their angle brackets.
std::string message_id_field(std::string_view name, const std::vector<std::string>& ids);

/// In UTC.
std::string date_field(Instant moment);

/// The Content-Disposition of an attachment. The name is free text, in RFC 2231 form where needed.
std::string attachment_field(std::string_view file_name);

/// Whether the text is made of visible ASCII characters and spaces only.
bool is_printable_ascii(std::string_view text);

}  // namespace velmor::mime
