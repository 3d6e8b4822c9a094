#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "net/io_error.hpp"

/// The failures that several areas raise. An error that one area alone raises is written in that area.
namespace velmor {

/// `subject` is a French noun with its capital, such as "Compte".
EngineError not_found(std::string_view subject);
EngineError invalid_configuration(std::string message);

EngineError auth_failed();
/// A server that cannot serve the account for now, whatever the password: a transient failure.
EngineError server_busy();
EngineError network_error();
EngineError protocol_error();
EngineError starttls_unavailable();
EngineError storage_error();
EngineError timeout_error();
EngineError too_large();

EngineError map_io_error(net::IoError error);

/// Adds what the server said, cleaned and cut to 200 characters, unless it said nothing.
EngineError append_server_text(EngineError error, std::string_view server_text);

}  // namespace velmor
