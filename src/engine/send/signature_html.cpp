/*
 * Turns a plain-text mail into an HTML document that shows the signature image through a cid:
 * link. The raw text is cut at the line that introduces the quoted original, and each half is
 * escaped only afterwards, because the offset counts bytes of the unescaped text.
 */
#include "engine/send/signature_html.hpp"

#include <array>
#include <cstddef>
#include <utility>

#include <fmt/format.h>

#include "base/identity.hpp"
#include "base/text.hpp"

namespace velmor {
namespace {

/// Where the line "Le …, … a écrit :" begins; the end of the text when there is none.
std::size_t quotation_start(std::string_view text) {
  for (std::string_view line : split(text, "\n")) {
    while (line.ends_with('\r')) line.remove_suffix(1);
    // The first match wins, and the whole introduction must stand on one line, as in "Le 3 mai, X
    // a écrit :". The subtraction below relies on `line` being a view into `text`.
    if (line.starts_with("Le ") && line.ends_with(" a écrit :"))
      return static_cast<std::size_t>(line.data() - text.data());
  }
  return text.size();
}

std::string escape_html_text(std::string_view text) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kEscapes{{
      {"&", "&amp;"},
      {"<", "&lt;"},
      {">", "&gt;"},
      {"\"", "&quot;"},
      {"'", "&#39;"},
      {"\r\n", "<br>"},
      {"\r", "<br>"},
      {"\n", "<br>"},
  }};
  // The order of the table matters. "&" goes first, or the entities added later would be escaped
  // again; "\r\n" goes before its single characters, or one line end would give two breaks. So
  // "a<b\r\n" becomes "a&lt;b<br>".
  std::string html(text);
  for (const auto& [plain, escaped] : kEscapes) html = replace_all(html, plain, escaped);
  return html;
}

}  // namespace

std::string signature_content_id() { return fmt::format("signature@{}", kApplicationIdentifier); }

std::string html_body_with_signature(std::string_view text, std::uint32_t width, std::uint32_t height) {
  const std::string image = fmt::format(R"(<img src="cid:{0}" alt="Signature" width="{1}" height="{2}" )"
                                        R"(style="display:block;width:{1}px;height:{2}px;max-width:100%;border:0">)",
                                        signature_content_id(), width, height);
  // Without a quotation this is text.size(), so the second half is empty and the image comes last.
  const std::size_t quotation = quotation_start(text);
  return fmt::format(R"(<!doctype html><html><head><meta charset="utf-8"></head><body>)"
                     R"(<div style="font-family:Arial,sans-serif;white-space:normal">{}{}</div>{}</body></html>)",
                     escape_html_text(text.substr(0, quotation)), image, escape_html_text(text.substr(quotation)));
}

}  // namespace velmor
