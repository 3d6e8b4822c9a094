#pragma once

#include <optional>
#include <string>

#include "engine/dav/protocol/client.hpp"

namespace velmor::test {

/// Another client of a real DAV server, which changes what the program sees behind its back.
class RemoteDav {
 public:
  /// Logs in as `user`, and works inside `folder`, a path that ends with "/".
  RemoteDav(const std::string& base_url, const std::string& user, std::string folder);

  /// A request to `path` inside the folder, which must succeed. Gives the answer's body.
  std::string send(const std::string& method, const std::string& path, std::optional<std::string> body = {});

 private:
  dav::DavClient client_;
  std::string folder_;
};

}  // namespace velmor::test
