/*
 * Turns failures of the IMAP client into engine errors, keeping the server's words only where a
 * refusal is worded for the user.
 */
#include "engine/imap/imap_error.hpp"

#include "engine/errors.hpp"
#include "engine/imap/response.hpp"

namespace velmor {

EngineError map_imap_error(const ImapError& error) {
  const auto* transport = std::get_if<net::IoError>(&error);
  return transport != nullptr ? map_io_error(*transport) : protocol_error();
}

EngineError map_server_refusal(const ImapError& error) {
  return word_refusal(error, {"server_refused", "Le serveur a refusé l’opération."});
}

EngineError word_refusal(const ImapError& error, EngineError wording) {
  const auto* refusal = std::get_if<ImapRefusal>(&error);
  return refusal != nullptr ? append_server_text(std::move(wording), imap::human_text(refusal->text))
                            : map_imap_error(error);
}

// Refusals passed through map_imap_error count as transient, being `protocol`; those from
// map_server_refusal do not.
bool is_transient_error(const EngineError& error) {
  return error.code == "network" || error.code == "timeout" || error.code == "protocol";
}

}  // namespace velmor
