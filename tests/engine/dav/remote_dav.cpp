/*
 * Sends requests straight to a DAV server with a client of its own: a path is added to the folder,
 * resolved against that client's base URL, sent, and the answer's body handed back.
 */
#include "engine/dav/remote_dav.hpp"

#include <utility>

#include <gmock/gmock.h>

#include "support/certificates.hpp"
#include "support/servers.hpp"

namespace velmor::test {

RemoteDav::RemoteDav(const std::string& base_url, const std::string& user, std::string folder)
    : client_(dav::dav_client(base_url, user, Servers::kPassword, net::HttpClient(trusted_tls())).value()),
      folder_(std::move(folder)) {}

std::string RemoteDav::send(const std::string& method, const std::string& path, std::optional<std::string> body) {
  const auto url = dav::dav_resolve_href(client_, folder_ + path).value();
  const auto response = dav::dav_send(client_, {method, url, {}, std::move(body)}).value();
  // EXPECT_TRUE records a failure without stopping, so a bad status still returns its body.
  EXPECT_TRUE(dav::is_success(response.status)) << method << ' ' << path << ": " << response.status;
  return response.body;
}

}  // namespace velmor::test
