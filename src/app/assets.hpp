#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/window_host.hpp"

namespace velmor {

struct EmbeddedAsset {
  /// Begins with "/".
  std::string_view path;
  /// One brotli stream.
  std::string_view data;
  std::size_t decoded_size = 0;
};

struct AssetTable {
  /// Holds "/index.html".
  std::span<const EmbeddedAsset> assets;
  /// One policy source, 'sha256-…', for each script.
  std::span<const std::string_view> script_hashes;
};

/// The interface that travels inside the executable. The build writes its definition: see tools/embed.
AssetTable embedded_assets();

/// Answers a page's request. A path that the table lacks gives the start page, and a page comes with its policy.
platform::Asset serve_asset(const AssetTable& table, std::string_view path);

}  // namespace velmor
