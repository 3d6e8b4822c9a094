/*
 * Downloads a message's remote images on a few threads and returns them in the order of their
 * URLs, with an empty entry for each one that could not be had. Each worker has its own HTTP
 * client and takes the next index from a shared counter. Every URL, redirects included, must pass
 * the public address check before it is requested.
 */
#include "engine/remote_images/image_download.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/remote_images/image_type.hpp"
#include "engine/remote_images/public_address.hpp"

namespace velmor {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kParallelDownloads = 6;
constexpr std::size_t kMaxImageBytes = std::size_t{4} * 1024 * 1024;
constexpr int kMaxRedirects = 3;
constexpr auto kConnectLimit = 8s;
constexpr auto kImageLimit = 20s;
constexpr std::array kRedirectStatuses{301, 302, 303, 307, 308};

std::optional<net::HttpResponse> get(net::HttpClient& client, const net::Url& url, Clock::time_point deadline) {
  // The deadline covers the whole chain of redirects: if the first answer took 12 s, the next
  // request has 8 s left. Rounding up keeps a last fraction of a millisecond from becoming a limit
  // of zero.
  const auto time_left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  if (time_left <= 0ms) return std::nullopt;
  auto response = client.send({
      .url = url,
      .headers = {{"User-Agent", "Mozilla/5.0 (compatible; Velmor)"}},
      .connect_limit = kConnectLimit,
      .total_limit = time_left,
      .max_body_size = kMaxImageBytes,
  });
  if (!response) return std::nullopt;
  return *std::move(response);
}

std::optional<net::Url> redirect_target(const net::HttpResponse& response, const net::Url& requested) {
  const auto location = response.header("Location");
  if (!location || std::ranges::count(kRedirectStatuses, response.status) == 0) return std::nullopt;
  // Parsed against the requested URL, so that a relative `Location` resolves.
  return net::Url::parse(*location, requested);
}

bool remote_image_redirect_policy(const net::Url& target, int requested) {
  return requested <= kMaxRedirects && is_public_http_url(target);
}

std::optional<RemoteImage> image_in(net::HttpResponse response) {
  if (response.status < 200 || response.status > 299) return std::nullopt;
  // The declared type wins; the bytes are examined only when the header gives no accepted type.
  auto type = remote_image_mime(response.header("Content-Type").value_or(""));
  if (!type) type = sniff_image_type(response.body);
  if (!type) return std::nullopt;
  return RemoteImage{.mime_type = std::move(*type), .bytes = std::move(response.body)};
}

std::optional<RemoteImage> download_remote_image(net::HttpClient& client, std::string_view text) {
  const auto deadline = Clock::now() + kImageLimit;
  auto url = net::Url::parse(text);
  if (!url || !is_public_http_url(*url)) return std::nullopt;
  for (int requested = 1;; ++requested) {
    auto response = get(client, *url, deadline);
    if (!response) return std::nullopt;
    url = redirect_target(*response, *url);
    // A final answer and a refused redirect both end here; the latter yields nothing, since
    // `image_in` takes only 2xx. `requested` counts the requests made, so three redirects are
    // followed and a fourth is refused, after four requests at most.
    if (!url || !remote_image_redirect_policy(*url, requested)) return image_in(std::move(*response));
  }
}

}  // namespace

ImageNetwork public_image_network(net::TlsConfig tls, std::stop_token stop) {
  // The address check travels in the options, so each client built from this network carries it
  // besides the check on URLs.
  return {.tls = std::move(tls), .options = {.stop = std::move(stop), .may_dial = is_public_ip}};
}

std::vector<std::optional<RemoteImage>> download_remote_images(const ImageNetwork& network,
                                                               std::span<const std::string> urls) {
  std::vector<std::optional<RemoteImage>> images(urls.size());
  std::atomic<std::size_t> next = 0;
  const auto download_in_turn = [&] {
    net::HttpClient client{network.tls, network.options};
    // `next++` gives each index to one worker, so no two write the same entry and `images` needs
    // no lock. After a stop, the entries not yet begun stay empty.
    for (auto i = next++; i < urls.size() && !network.options.stop.stop_requested(); i = next++) {
      images[i] = download_remote_image(client, urls[i]);
    }
  };
  std::vector<std::jthread> workers(std::min(urls.size(), kParallelDownloads));
  for (auto& worker : workers) worker = std::jthread{download_in_turn};
  // The workers write into `images` by reference, so all must have ended before it is returned.
  for (auto& worker : workers) worker.join();
  return images;
}

}  // namespace velmor
