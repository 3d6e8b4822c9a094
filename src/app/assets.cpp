/*
 * Turns a path asked for by a page into the bytes, content type and policy of an embedded asset.
 * serve_asset lets resolve choose an entry of the table, and takes everything else from that entry
 * rather than from the requested path. A path without a match still gets an answer, so this code
 * has no "not found" outcome.
 */
#include "app/assets.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include <brotli/decode.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace velmor {
namespace {

// No nonce or hash may ever join style-src: either one switches 'unsafe-inline' off, and the reader's frame, which
// inherits this policy, would show every message without its styles.
constexpr std::string_view kPolicy =
    "default-src 'self'; script-src 'self' {}; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
    "font-src 'self' data:; media-src 'self'; connect-src ipc:";

constexpr std::string_view kStartPage = "/index.html";

constexpr auto kContentTypes = std::to_array<std::pair<std::string_view, std::string_view>>({
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".css", "text/css"},
    {".woff2", "font/woff2"},
    {".wav", "audio/wav"},
});

// A linear search that returns a pointer into the table's own array, or null when no path matches
// exactly.
const EmbeddedAsset* find_exact(const AssetTable& table, std::string_view path) {
  const auto found = std::ranges::find(table.assets, path, &EmbeddedAsset::path);
  return found == table.assets.end() ? nullptr : &*found;
}

// Tries the path as it stands, then as a page, then as a folder: "/help" looks for "/help",
// "/help.html" and "/help/index.html". The last line dereferences without a check, so the table
// must hold the start page.
const EmbeddedAsset& resolve(const AssetTable& table, std::string_view path) {
  for (const std::string_view suffix : {"", ".html", "/index.html"}) {
    if (const EmbeddedAsset* asset = find_exact(table, fmt::format("{}{}", path, suffix))) return *asset;
  }
  return *find_exact(table, kStartPage);
}

std::string_view content_type_of(std::string_view path) {
  for (const auto& [extension, type] : kContentTypes) {
    if (path.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

std::string decompress(const EmbeddedAsset& asset) {
  std::string content(asset.decoded_size, '\0');
  std::size_t size = content.size();
  // The build made this stream, and measured what it holds.
  BrotliDecoderDecompress(asset.data.size(), reinterpret_cast<const std::uint8_t*>(asset.data.data()), &size,
                          reinterpret_cast<std::uint8_t*>(content.data()));
  return content;
}

}  // namespace

platform::Asset serve_asset(const AssetTable& table, std::string_view path) {
  const EmbeddedAsset& asset = resolve(table, path);
  // Judged on the asset found: "/help" answered by "/help.html" is a page too, and gets the policy
  // with the script hashes put in its {}.
  const bool is_page = asset.path.ends_with(".html");
  return {.content = decompress(asset),
          .content_type = std::string(content_type_of(asset.path)),
          .policy = is_page ? fmt::format(kPolicy, fmt::join(table.script_hashes, " ")) : ""};
}

}  // namespace velmor
