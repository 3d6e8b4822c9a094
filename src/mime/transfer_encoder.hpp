#pragma once

#include <string>
#include <string_view>

/// The content transfer encodings of RFC 2045. What they append is ASCII, in lines of at most 76 characters that all
/// end in CRLF.
namespace velmor::mime {

/// Each LF of the text becomes a line end; every other byte comes back as it was.
void append_quoted_printable(std::string& out, std::string_view text);

void append_base64_lines(std::string& out, std::string_view bytes);

/// Whether the bytes can travel as they are: ASCII without NUL, in lines of legal length that end in CRLF.
bool is_seven_bit(std::string_view bytes);

}  // namespace velmor::mime
