/*
 * Builds errors from a code, which the program can test, and a French text for the user. Some
 * causes share a code on purpose of handling them alike, so a changed code can alter a caller's
 * path: a DAV pass ends on "auth_failed" but only notes other failures.
 */
#include "engine/errors.hpp"

#include <utility>

#include <fmt/core.h>

#include "base/text.hpp"

namespace velmor {

EngineError not_found(std::string_view subject) { return {"not_found", fmt::format("{} introuvable.", subject)}; }

EngineError invalid_configuration(std::string message) { return {"invalid_configuration", std::move(message)}; }

EngineError auth_failed() { return {"auth_failed", "Identifiant ou mot de passe refusé par le serveur."}; }

// Has the same code as `network_error`; only the text tells the two apart.
EngineError server_busy() {
  return {"network", "Le serveur est occupé ou momentanément indisponible. Réessayez plus tard."};
}

EngineError network_error() {
  return {"network", "Le serveur ne répond pas. Vérifiez l’adresse, le port et la connexion à Internet."};
}

EngineError protocol_error() { return {"protocol", "Réponse inattendue du serveur IMAP."}; }

EngineError starttls_unavailable() {
  return {"starttls_unavailable", "Le serveur ne propose pas STARTTLS : la connexion non chiffrée est refusée."};
}

EngineError storage_error() { return {"storage", "Les réglages des comptes n’ont pas pu être enregistrés."}; }

EngineError timeout_error() { return {"timeout", "Le serveur a mis trop de temps à répondre."}; }

EngineError too_large() { return {"too_large", "Ce message est trop volumineux pour être affiché."}; }

EngineError map_io_error(net::IoError error) {
  switch (error) {
    case net::IoError::Certificate:
      return {"tls_certificate",
              "Le certificat du serveur n’est pas valide ou ne correspond pas à son adresse. Connexion refusée."};
    case net::IoError::Tls: return {"tls", "La connexion chiffrée avec le serveur a échoué."};
    case net::IoError::Timeout: return timeout_error();
    case net::IoError::Network:
    // A stopped operation has no code of its own and reads as a network failure.
    case net::IoError::Stopped: return network_error();
  }
  // Each case returns, so a new `IoError` value needs its own case: reaching this point is
  // undefined behaviour.
  std::unreachable();
}

EngineError append_server_text(EngineError error, std::string_view server_text) {
  const std::string cleaned = sanitize_server_text(server_text, 200);
  // Blank text adds nothing. Otherwise "quota" appends " (serveur : quota)" to the message, and
  // the code stays as it was.
  if (const auto shown = trim(cleaned); !shown.empty()) error.message += fmt::format(" (serveur : {})", shown);
  return error;
}

}  // namespace velmor
