#pragma once

#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "net/http.hpp"
#include "net/tls_config.hpp"

namespace velmor {

/// How image servers are reached.
struct ImageNetwork {
  net::TlsConfig tls;
  net::HttpOptions options;
};

/// Dials public addresses only, whatever a name resolves to, and never through a proxy.
ImageNetwork public_image_network(net::TlsConfig tls, std::stop_token stop);

struct RemoteImage {
  std::string mime_type;
  std::string bytes;
};

/// Downloads the images six at a time, and answers in the order of `urls`, with nothing for one that could not be had.
/// Each gets 20 seconds, 4 MiB and 3 redirects, and every URL on its way must pass `is_public_http_url`.
/// No connection outlives the call.
std::vector<std::optional<RemoteImage>> download_remote_images(const ImageNetwork& network,
                                                               std::span<const std::string> urls);

}  // namespace velmor
