#pragma once

#include <filesystem>

#include "net/tls_config.hpp"

namespace velmor::test {

/// Made once for each process: ca.pem, a throw-away authority; cert.pem, which it signed for localhost and 127.0.0.1;
/// elsewhere.pem, which it signed for another host; and key.pem, the key of both.
const std::filesystem::path& certificate_folder();

/// A client configuration that trusts that authority.
net::TlsConfig trusted_tls();

}  // namespace velmor::test
